#include "platform/FileRead.h"

#include "platform/SystemWin32.h"

#include <algorithm>

namespace vx30 {

namespace {

FileReadResult Failed(std::string error) {
    FileReadResult result;
    result.Status = FileReadStatus::Failed;
    result.Error = std::move(error);
    return result;
}

FileReadResult NotRegularFile(std::string error) {
    FileReadResult result = Failed(std::move(error));
    result.NotRegular = true;
    return result;
}

HANDLE HandleOf(intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

// Larger reads go in pieces: ReadFile counts in 32 bits.
constexpr size_t LargestRead = size_t{1} << 30;

} // namespace

RegularFileReader::~RegularFileReader() {
    Close();
}

void RegularFileReader::Close() {
    if (native_ != -1) {
        CloseHandle(HandleOf(native_));
        native_ = -1;
    }
    size_ = 0;
}

FileReadResult RegularFileReader::Open(const std::string& path) {
    Close();
    // Shared for writing and deleting too: a reader must never stand in the
    // way of the atomic replace of the same file.
    win32::Handle file(win32::OpenPath(path, GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return Failed(win32::ErrorText(error));
        }
        std::wstring wide;
        const DWORD attributes =
            win32::ToWide(path, wide) ? GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return NotRegularFile("a symbolic link to a missing file");
        }
        FileReadResult missing;
        missing.Status = FileReadStatus::Missing;
        missing.Error = win32::ErrorText(error);
        return missing;
    }
    // Names such as NUL, CON or \\.\COM1 open a device and \\.\pipe\ names a
    // pipe: told apart here, before anything is read from them.
    switch (GetFileType(file.Get())) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        return NotRegularFile("not a regular file (a device)");
    case FILE_TYPE_PIPE:
        return NotRegularFile("not a regular file (a pipe)");
    default:
        return NotRegularFile("not a regular file (something else)");
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Get(), &info)) {
        return Failed(win32::ErrorText(GetLastError()));
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return NotRegularFile("not a regular file (a folder)");
    }
    size_ = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    native_ = reinterpret_cast<intptr_t>(file.Get());
    // The reader owns the handle from here on.
    (void)file.Release();
    FileReadResult opened;
    opened.Status = FileReadStatus::Ok;
    return opened;
}

bool RegularFileReader::Read(void* bytes, size_t size, size_t& got, std::string& error) {
    got = 0;
    DWORD n = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(size, LargestRead));
    if (!ReadFile(HandleOf(native_), bytes, wanted, &n, nullptr)) {
        error = win32::ErrorText(GetLastError());
        return false;
    }
    got = n;
    return true;
}

bool RegularFileReader::ReadAt(uint64_t offset, void* bytes, size_t size, size_t& got,
                               std::string& error) {
    got = 0;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(size, LargestRead));
    if (!ReadFile(HandleOf(native_), bytes, wanted, &n, &at)) {
        const DWORD code = GetLastError();
        if (code == ERROR_HANDLE_EOF) {
            return true; // an offset at or past the end reads nothing
        }
        error = win32::ErrorText(code);
        return false;
    }
    got = n;
    return true;
}

} // namespace vx30
