#include "platform/FileReplace.h"

#include "platform/SystemWin32.h"

#include <algorithm>
#include <cstdint>

namespace vx30 {

namespace {

FileReplaceResult Failure(std::string error) {
    FileReplaceResult result;
    result.Error = std::move(error);
    return result;
}

FileReplaceResult LastErrorFailure(const std::string& before = {}) {
    return Failure(before + win32::ErrorText(GetLastError()));
}

std::string FolderPart(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? "." : path.substr(0, separator + 1);
}

// Where the new bytes must go for path: path itself, or the file a symbolic
// link leads to; Existing tells whether a file is there.
struct ReplaceTarget {
    std::wstring Path;
    bool Existing = false;
};

const char* KindOfHandle(HANDLE handle) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(handle, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return "a folder";
        }
        return nullptr;
    }
    case FILE_TYPE_CHAR:
        return "a device";
    case FILE_TYPE_PIPE:
        return "a pipe";
    default:
        return "something else";
    }
}

bool FolderExists(const std::string& folder) {
    std::wstring wide;
    if (!win32::ToWide(folder, wide)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileReplaceResult FindTarget(const std::string& path, ReplaceTarget& target) {
    if (path.empty()) {
        return Failure(win32::ErrorText(ERROR_PATH_NOT_FOUND));
    }
    if (!win32::ToWide(path, target.Path)) {
        return LastErrorFailure();
    }
    const DWORD attributes = GetFileAttributesW(target.Path.c_str());
    const bool link =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (attributes != INVALID_FILE_ATTRIBUTES && !link &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failure("not a regular file (a folder)");
    }
    // Said before the open: an administrator (and Wine's root) could open it
    // for writing, but Windows keeps it from being replaced all the same.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Failure("a read-only file");
    }
    // Opened for reading and writing as a plain write would be: a file this
    // process may not change (read-only, or denied), or that another program
    // holds open without sharing, is refused before anything is written. A
    // device name (NUL, COM1) opens the device, which is then refused
    // unwritten.
    win32::Handle existing(win32::OpenPath(path, GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!existing.Valid()) {
        const DWORD error = GetLastError();
        if (link && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
            return Failure("a symbolic link to a missing file");
        }
        if (error == ERROR_FILE_NOT_FOUND && FolderExists(FolderPart(path))) {
            target.Existing = false;
            return {true, {}};
        }
        return Failure(win32::ErrorText(error));
    }
    if (const char* kind = KindOfHandle(existing.Get())) {
        return Failure(std::string(link ? "a symbolic link to what is " : "") +
                       "not a regular file (" + kind + ")");
    }
    if (link) {
        // The link stays; the file it leads to is replaced in its own folder.
        std::wstring resolved(32768, L'\0');
        const DWORD length =
            GetFinalPathNameByHandleW(existing.Get(), resolved.data(),
                                      static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
        if (length == 0 || length >= resolved.size()) {
            return LastErrorFailure();
        }
        resolved.resize(length);
        target.Path = resolved;
    }
    target.Existing = true;
    return {true, {}};
}

// A new, empty file beside path that nobody else has opened.
HANDLE CreateTemporaryBeside(const std::wstring& path, std::wstring& temporaryPath) {
    const std::wstring stem = path + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = stem + std::to_wstring(attempt);
        // CREATE_NEW never opens what is already there, a link included.
        const HANDLE handle = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return handle;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

bool WriteFully(HANDLE handle, const void* bytes, size_t size) {
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < size) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(size - done, size_t{1} << 30));
        DWORD written = 0;
        if (!WriteFile(handle, next + done, piece, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

FileReplaceResult CheckReplaceable(const std::string& path) {
    ReplaceTarget target;
    return FindTarget(path, target);
}

FileReplaceResult ReplaceFile(const std::string& path, const void* bytes, size_t size) {
    return ReplaceFileWith(
        path, [bytes, size](const FileContentWriter& write) { return write(bytes, size); });
}

FileReplaceResult ReplaceFileWith(const std::string& path, const FileContentMaker& make) {
    ReplaceTarget target;
    const FileReplaceResult found = FindTarget(path, target);
    if (!found.Ok) {
        return found;
    }
    std::wstring temporaryPath;
    win32::Handle temporary(CreateTemporaryBeside(target.Path, temporaryPath));
    if (!temporary.Valid()) {
        return LastErrorFailure("cannot create a temporary file beside it: ");
    }
    DWORD refused = ERROR_SUCCESS;
    const FileContentWriter write = [&temporary, &refused](const void* bytes, size_t size) {
        if (refused == ERROR_SUCCESS && !WriteFully(temporary.Get(), bytes, size)) {
            refused = GetLastError();
            if (refused == ERROR_SUCCESS) {
                refused = ERROR_WRITE_FAULT;
            }
        }
        return refused == ERROR_SUCCESS;
    };
    const bool made = make(write);
    if (!made || refused != ERROR_SUCCESS) {
        temporary.Close();
        DeleteFileW(temporaryPath.c_str());
        return Failure(refused != ERROR_SUCCESS ? win32::ErrorText(refused) : std::string());
    }
    if (!FlushFileBuffers(temporary.Get()) || !temporary.Close()) {
        const DWORD error = GetLastError();
        temporary.Close();
        DeleteFileW(temporaryPath.c_str());
        return Failure(win32::ErrorText(error));
    }
    // The rename is on the disk before MoveFileExW returns; Windows has no
    // folder to flush as POSIX systems do.
    if (!MoveFileExW(temporaryPath.c_str(), target.Path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporaryPath.c_str());
        return Failure("cannot rename the new file over it: " + win32::ErrorText(error));
    }
    return {true, {}};
}

} // namespace vx30
