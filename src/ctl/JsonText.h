#pragma once

#include <string>
#include <string_view>

namespace vx30::ctl {

// Appends text as a JSON string, quotes included. Quote, backslash and every
// control character are escaped (\n, \t and friends by name, the rest as
// \u00XX, DEL as \u007f, C1 as \u0080..\u009f); other well-formed UTF-8
// passes through as it is; every
// byte that is not part of a well-formed UTF-8 sequence (a stray
// continuation byte, an overlong form, a surrogate, a cut sequence) becomes
// U+FFFD, so the output is always valid JSON in valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace vx30::ctl
