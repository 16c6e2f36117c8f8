#include "platform/Process.h"

#include "platform/SystemWin32.h"

#include <shellapi.h>

namespace vx30 {

uint32_t ProcessNumber() {
    return static_cast<uint32_t>(GetCurrentProcessId());
}

std::string ExecutableFolder() {
    // Paths can be longer than MAX_PATH; the buffer grows until it holds one.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    std::string folder = win32::ToUtf8(path);
    for (char& c : folder) {
        if (c == '\\') {
            c = '/';
        }
    }
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // "C:/" keeps its slash: "C:" alone is the current folder of drive C.
    return slash > 0 && folder[slash - 1] == ':' ? folder.substr(0, slash + 1)
                                                 : folder.substr(0, slash);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return argc <= 1 ? std::vector<std::string>{}
                         : std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::ToUtf8(wide[i], wcslen(wide[i])));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace vx30
