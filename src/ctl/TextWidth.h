#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx30::ctl {

// Columns a UTF-8 text takes on a terminal: East Asian wide characters take
// two, combining marks none, everything else one. Enough to line up the
// item names of the three languages.
size_t DisplayWidth(std::string_view text);

// Appends text and then blanks up to width columns.
void AppendPadded(std::string& out, std::string_view text, size_t width);

// Appends blanks up to width columns, then text.
void AppendRightAligned(std::string& out, std::string_view text, size_t width);

} // namespace vx30::ctl
