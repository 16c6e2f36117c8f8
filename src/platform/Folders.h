#pragma once

#include <string>

namespace vx30 {

// Makes the folder at path and any missing folders above it. True when path
// is a folder afterwards (made now or before); false with errno saying why,
// ENOTDIR when a file stands in the way.
bool MakeFolders(const std::string& path);

// Whether a file name can hold the byte c of a UTF-8 name on this system.
// Bytes of multi-byte characters always can.
constexpr bool FileNameCanHold(unsigned char c) {
    if (c == '/' || c == '\0') {
        return false;
    }
#ifdef _WIN32
    // Windows keeps these for paths, devices, streams and wildcards.
    if (c < 0x20 || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
        return false;
    }
#endif
    return true;
}

} // namespace vx30
