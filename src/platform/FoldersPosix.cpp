#include "platform/Folders.h"

#include <cerrno>
#include <sys/stat.h>

namespace vx30 {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool MakeFolders(const std::string& path) {
    // Each prefix that ends before a separator is a parent to make first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    if (!IsFolder(path)) {
        errno = ENOTDIR; // a file by that name stands in the way
        return false;
    }
    return true;
}

} // namespace vx30
