#pragma once

#include <cstddef>
#include <string_view>

namespace vx30::web {

// A page file built into the program (resources/web and the curve
// library, embedded by CMake at build time).
struct WebFile {
    std::string_view Path; // as the browser asks for it: "/fleet.js"
    std::string_view ContentType;
    std::string_view Bytes;
};

// The file at a request path; null when there is none.
const WebFile* FindWebFile(std::string_view path);

// Every embedded file, for the page weight and the tests.
const WebFile* WebFilesBegin();
const WebFile* WebFilesEnd();

} // namespace vx30::web
