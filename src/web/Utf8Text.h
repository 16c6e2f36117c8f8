#pragma once

#include <string>
#include <string_view>

namespace vx30::web {

// The text with every byte sequence that is not well-formed UTF-8 replaced
// by U+FFFD, so that what a controller sent can go where UTF-8 is required.
std::string ValidUtf8(std::string_view text);

} // namespace vx30::web
