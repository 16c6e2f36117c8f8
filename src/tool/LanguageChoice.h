#pragma once

#include "platform/IniFile.h"
#include "tool/CommandContext.h"
#include "tool/CommandLine.h"
#include "views/ItemTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx30::tool {

// Where the tool takes its texts from: the delivered language file beside
// the executable unless --language names another, in the language --lang
// picks (0 English, 1 Traditional Chinese, 2 Simplified Chinese; 0 when not
// given). Without a file every text is the built-in English one and the item
// names are empty, as in the program.
struct LanguageChoice {
    IniFile File{""};
    uint8_t LanguageIndex = 0;
};

enum class LanguageOptionResult { Ok, Usage, Unreadable };

// Reads --language and --lang. A --lang other than 0, 1 or 2 is a usage
// error; a --language file that cannot be read is Unreadable. error says why.
LanguageOptionResult ReadLanguageOptions(const ParsedArguments& arguments,
                                         const std::string& programFolder, LanguageChoice& choice,
                                         std::string& error);

// ReadLanguageOptions for command: a usage error or an unreadable language
// file is reported and its exit code returned; nothing when all is well.
std::optional<int> ReadCommandLanguage(const ParsedArguments& arguments,
                                       const CommandContext& context, const std::string& command,
                                       LanguageChoice& choice);

// The fixed texts of the item list and the row names in the chosen language.
void FillItemGridTexts(const LanguageChoice& choice, ItemTextGrid& grid);

// A text of the chosen language, or builtInDefault.
std::string ChosenText(const LanguageChoice& choice, std::string_view key,
                       std::string_view builtInDefault);

} // namespace vx30::tool
