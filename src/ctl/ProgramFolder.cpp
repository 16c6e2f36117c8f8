#include "ctl/ProgramFolder.h"

#include "platform/Process.h"

namespace vx30::ctl {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramFolder(const char* argv0) {
    std::string folder = ExecutableFolder();
    if (!folder.empty()) {
        return folder;
    }
    return argv0 != nullptr ? FolderOf(argv0) : ".";
}

} // namespace vx30::ctl
