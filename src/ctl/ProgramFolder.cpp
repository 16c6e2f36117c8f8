#include "ctl/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace vx30::ctl {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramFolder(const char* argv0) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        return FolderOf(std::string(buffer, static_cast<size_t>(n)));
    }
    return argv0 != nullptr ? FolderOf(argv0) : ".";
}

} // namespace vx30::ctl
