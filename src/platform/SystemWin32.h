#pragma once

// The Windows pieces every Windows backend of this folder needs: UTF-8 and
// UTF-16 text, the system's reason for an error code, and handles that close
// themselves. Only *Win32.cpp files include this.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h makes ReplaceFile a macro for its own call; ours is vx30::ReplaceFile.
#undef ReplaceFile

#include <string>

namespace vx30::win32 {

// The program's texts and paths are UTF-8; the wide Windows calls take
// UTF-16. False (and the thread's last error ERROR_NO_UNICODE_TRANSLATION)
// for bytes that are not UTF-8, which must never open a file of another name.
bool ToWide(const std::string& utf8, std::wstring& wide);
std::string ToUtf8(const wchar_t* wide, size_t length);
std::string ToUtf8(const std::wstring& wide);

// The system's text for a GetLastError() code, without the closing full
// stop and line break: "Access is denied".
std::string ErrorText(DWORD code);

// The nearest errno value, for callers that report through errno.
int ErrnoOf(DWORD code);

// A handle from CreateFileW and the like, closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    // Hands the handle over; this one no longer closes it.
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    // Closes now; false (with the last error) when CloseHandle fails.
    bool Close();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens path (UTF-8) with CreateFileW; folders too, so that callers can
// tell a folder from a file they may not open.
HANDLE OpenPath(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);

} // namespace vx30::win32
