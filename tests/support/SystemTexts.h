#pragma once

#include <string>

namespace vx30::support {

// Whether text is the system's reason for a file or folder that is not
// there: strerror(ENOENT) on POSIX systems; on Windows FormatMessage's text,
// which Windows words "The system cannot find the file specified" and Wine
// "File not found".
inline bool SaysMissing(const std::string& text) {
#ifdef _WIN32
    return text.find("cannot find the") != std::string::npos ||
           text.find("not found") != std::string::npos;
#else
    return text.find("No such file") != std::string::npos;
#endif
}

} // namespace vx30::support
