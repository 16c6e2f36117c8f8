#include "sim/DeviceLink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30::sim {

bool MakeDeviceLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        error = link + " exists and is not a symbolic link; leaving it alone";
        return false;
    }
    const std::string temporary = link + ".vx30-sim-" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), link.c_str()) != 0) {
        error = "link " + link + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void RemoveDeviceLink(const std::string& link, const std::string& target) {
    char pointsAt[4096];
    const ssize_t n = readlink(link.c_str(), pointsAt, sizeof pointsAt - 1);
    if (n > 0) {
        pointsAt[n] = '\0';
        if (target == pointsAt) {
            ::unlink(link.c_str());
        }
    }
}

} // namespace vx30::sim
