#include "platform/Process.h"

#include <climits>
#include <unistd.h>

namespace vx30 {

uint32_t ProcessNumber() {
    return static_cast<uint32_t>(::getpid());
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return {};
    }
    const std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    if (argc <= 1) {
        return {};
    }
    return std::vector<std::string>(argv + 1, argv + argc);
}

} // namespace vx30
