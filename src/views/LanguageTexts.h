#pragma once

#include "platform/IniFile.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vx30 {

// Files beside the program.
inline constexpr const char* SettingFileName = "VX-30 Setting.ini";
inline constexpr const char* LanguageFileName = "VX-30 Language.ini";

inline constexpr const char* SettingSection = "VX-30 Setting";
inline constexpr const char* LanguageSelectKey = "Language Select";

// The language file's section for a language: its number in decimal, so an
// index beyond the three reads a section of that number (usually missing).
std::string LanguageSection(uint8_t LanguageIndex);

// The text of key in the language's section of the language file, or the
// built-in default when the file, the section or the key is missing. A key
// that is present and empty gives an empty text.
std::string LanguageText(const IniFile& LanguageFile, uint8_t LanguageIndex, std::string_view key,
                         std::string_view builtInDefault);

// The same on a file's text already read (IniFile::ReadContentOrEmpty), for
// readers of many keys at once.
std::string LanguageTextIn(std::string_view content, uint8_t LanguageIndex, std::string_view key,
                           std::string_view builtInDefault);

// pattern with %1 to %9 replaced by values[0] to values[8], in one pass: a
// value that itself holds "%2" (a port name, a file name) stays as it is.
// A number without a value, or any other "%", stays too.
std::string FilledText(std::string_view pattern, std::initializer_list<std::string_view> values);

// A message of the language file with each two-character "\n" made a line
// break: a value of the file is one line, and a long message reads better
// with a file name on a line of its own.
std::string WithLineBreaks(std::string_view text);

// The tool tip of the home button that closes a window, one text for every
// window that has one.
inline constexpr const char* ReturnHomeKey = "ReturnHome->Hint";
inline constexpr const char* ReturnHomeDefault = "Return Home";

// A text built into the program in three languages: 1 picks Traditional
// Chinese, 2 Simplified Chinese, every other index English.
const char* TextForLanguage(uint8_t LanguageIndex, const char* english, const char* traditional,
                            const char* simplified);

// "Language Select" as read from the settings file: a decimal whole number
// (optional sign, surrounding blanks already gone) kept in its low 8 bits, so
// 3 stays 3 and 258 becomes 2; anything that is not such a number (or does
// not fit 32 bits) is 0.
uint8_t ParseLanguageSelect(std::string_view text);

struct LanguageSelectStart {
    uint8_t LanguageIndex = 0;
    bool WroteDefault = false; // key missing or empty: "0" was written back (see Write)
    IniWriteResult Write;      // of that write; Ok when nothing needed writing
};

// The start-up reading of the language: a missing or empty key gives 0 and
// writes "0" back; otherwise ParseLanguageSelect, and nothing is written.
LanguageSelectStart ReadLanguageSelect(const IniFile& SettingFile);

// Stores a newly chosen language in the settings file.
IniWriteResult WriteLanguageSelect(const IniFile& SettingFile, uint8_t LanguageIndex);

} // namespace vx30
