#include "platform/Paths.h"

#include "platform/SystemWin32.h"

#include <cerrno>

namespace vx30 {

bool PathExists(const std::string& path) {
    std::wstring wide;
    return win32::ToWide(path, wide) && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsRegularFileItself(const std::string& path) {
    std::wstring wide;
    if (!win32::ToWide(path, wide)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool MovePath(const std::string& from, const std::string& to) {
    std::wstring wideFrom;
    std::wstring wideTo;
    if (!win32::ToWide(from, wideFrom) || !win32::ToWide(to, wideTo)) {
        errno = EINVAL;
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name.
    if (!MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0)) {
        errno = win32::ErrnoOf(GetLastError());
        return false;
    }
    return true;
}

bool RemoveFile(const std::string& path) {
    std::wstring wide;
    if (!win32::ToWide(path, wide)) {
        errno = EINVAL;
        return false;
    }
    if (!DeleteFileW(wide.c_str())) {
        errno = win32::ErrnoOf(GetLastError());
        return false;
    }
    return true;
}

} // namespace vx30
