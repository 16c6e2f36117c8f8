#include "platform/Folders.h"

#include "platform/SystemWin32.h"

#include <cerrno>

namespace vx30 {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Where the folders that may be made begin: after "C:\", after the share of
// "\\server\share\", after "\\?\C:\"; 0 for a relative path.
size_t FirstMakeable(const std::string& path) {
    size_t start = 0;
    if (path.compare(0, 4, "\\\\?\\") == 0 || path.compare(0, 4, "//?/") == 0) {
        start = 4;
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // \\server\share: the first two names are no folders to make.
        size_t end = 2;
        for (int names = 0; names < 2 && end < path.size(); ++names) {
            end = path.find_first_of("/\\", end);
            if (end == std::string::npos) {
                return path.size();
            }
            ++end;
        }
        return end;
    }
    if (path.size() >= start + 2 && path[start + 1] == ':') {
        start += 2;
    }
    while (start < path.size() && IsSeparator(path[start])) {
        ++start;
    }
    return start;
}

// CreateDirectoryW, with ERROR_ALREADY_EXISTS for anything already at path.
bool MakeOne(const std::string& path, DWORD& error) {
    std::wstring wide;
    if (!win32::ToWide(path, wide)) {
        error = GetLastError();
        return false;
    }
    if (CreateDirectoryW(wide.c_str(), nullptr)) {
        return true;
    }
    error = GetLastError();
    return error == ERROR_ALREADY_EXISTS;
}

DWORD AttributesOf(const std::string& path) {
    std::wstring wide;
    if (!win32::ToWide(path, wide)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributesW(wide.c_str());
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A file where a folder must go; Windows itself would only say that the
// path was not found below it.
bool FileInTheWay(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool MakeFolders(const std::string& path) {
    DWORD error = 0;
    for (size_t separator = path.find_first_of("/\\", FirstMakeable(path));
         separator != std::string::npos; separator = path.find_first_of("/\\", separator + 1)) {
        const std::string parent = path.substr(0, separator);
        if (parent.empty() || IsSeparator(parent.back())) {
            continue;
        }
        if (FileInTheWay(parent)) {
            errno = ENOTDIR;
            return false;
        }
        if (!MakeOne(parent, error)) {
            errno = win32::ErrnoOf(error);
            return false;
        }
    }
    if (!MakeOne(path, error)) {
        errno = win32::ErrnoOf(error);
        return false;
    }
    if (!IsFolder(path)) {
        errno = ENOTDIR; // a file by that name stands in the way
        return false;
    }
    return true;
}

} // namespace vx30
