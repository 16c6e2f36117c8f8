#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx30 {

// Length of the well-formed UTF-8 sequence that starts at text[i]: 1 for an
// ASCII byte, 2..4 for a longer one; 0 when the bytes there are none (a stray
// continuation byte, an overlong form, a surrogate, a cut sequence).
size_t Utf8SequenceLength(std::string_view text, size_t i);

// A C1 control character (U+0080..U+009F) is the two bytes C2 80..C2 9F.
inline bool IsC1Control(std::string_view text, size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// Text that came from the controller (bar code, firmware) or from a file
// (item names), made safe to print on a terminal or into a log line: every
// control character (C0, DEL, C1) and every byte that is no part of
// well-formed UTF-8 becomes U+FFFD. An escape sequence loses its ESC, so
// what is left of it shows as plain characters and moves no cursor.
std::string PrintableText(std::string_view text);

} // namespace vx30
