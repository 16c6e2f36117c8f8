#pragma once

#include <string>
#include <string_view>

namespace vx30 {

// UTF-8's byte-order mark. A spreadsheet opening a CSV file without it
// reads the bytes in the PC's own code page (Chinese texts become garbage
// on a Chinese Windows); with it, as UTF-8.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// One CSV field as it is, or quoted (quotes doubled) when it holds a comma,
// a quote or a line break (RFC 4180). For the numbers and names this
// program makes itself.
void AppendCsvField(std::string& out, std::string_view text);

// A text field from outside the program (a bar code, a firmware text, a
// language file's name, a reason): as AppendCsvField, but a text beginning
// with "=", "+", "-", "@", a tab or a carriage return gets a single quote
// in front. A spreadsheet would take such a field for a formula and
// evaluate it (a bar code "=2+3*7" shows 23; "=HYPERLINK(...)" makes a
// link); with the quote it shows the text.
void AppendCsvText(std::string& out, std::string_view text);

} // namespace vx30
