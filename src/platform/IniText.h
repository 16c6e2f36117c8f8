#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx30 {

// A value longer than this many characters is cut to it when read.
constexpr size_t IniValueCharacterLimit = 2047;

// The profile-file rules on the text of an INI file (UTF-8, an optional
// byte-order mark, LF or CRLF line ends). Section and key names match without
// regard to ASCII case; the first section of the name is the one searched and
// the first key of the name in it is the one read. The value is the text
// after the first "=", blanks trimmed, one pair of enclosing quotes (double or
// single) removed, cut to IniValueCharacterLimit characters. A key line
// without "=" has an empty value. Any bytes are accepted; none are rejected.

// The value, or nothing when the section or the key is missing.
std::optional<std::string> IniFind(std::string_view content, std::string_view section,
                                   std::string_view key);

// The value, or defaultValue when the section or the key is missing. A key
// that is present with an empty value gives an empty text.
std::string IniLookup(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view defaultValue);

// True when section, key and value can be written so that they read back as
// given: no line breaks or NUL anywhere, a key that is not empty, has no "="
// or surrounding blanks and does not start with "[".
bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value);

// The content with key of section set to value: the first key line of that
// name has its value replaced (the rest of the file stays byte for byte), or
// a line is added after the last line of the section, or the section is
// added at the end. New lines take the file's own line end (CRLF or LF).
// Nothing when IniCanWrite refuses.
std::optional<std::string> IniReplace(std::string_view content, std::string_view section,
                                      std::string_view key, std::string_view value);

} // namespace vx30
