#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace vx30::tool {

// A JSON document as vx30ctl builds it: the fields stay in the order they
// were added, which is the order the output has always had.
using JsonDocument = nlohmann::ordered_json;

// document as one line of JSON text, without a newline. Quote, backslash
// and every control character in a string are escaped (\n, \t and friends
// by name, the rest as \u00XX, DEL as \u007f, C1 as \u0080..\u009f); other
// well-formed UTF-8 passes through as it is; every byte that is not part
// of a well-formed UTF-8 sequence (a stray continuation byte, an overlong
// form, a surrogate, a cut sequence) becomes U+FFFD, so the output is always
// valid JSON in valid UTF-8. Object keys are the program's own ASCII names.
std::string JsonText(JsonDocument document);

// A number written exactly as text has it ("6.15", "1200"): text in the
// general number format, which never needs an exponent for the values
// vx30ctl writes. Null when text is no JSON number.
JsonDocument JsonNumberAsWritten(const std::string& text);

} // namespace vx30::tool
