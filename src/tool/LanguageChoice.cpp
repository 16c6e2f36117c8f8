#include "tool/LanguageChoice.h"

#include "tool/ExitCodes.h"
#include "tool/OptionValues.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

namespace vx30::tool {

LanguageOptionResult ReadLanguageOptions(const ParsedArguments& arguments,
                                         const std::string& programFolder, LanguageChoice& choice,
                                         std::string& error) {
    if (const auto lang = arguments.Value("--lang")) {
        int64_t index = 0;
        if (!ParseWholeNumber(*lang, 0, 2, index)) {
            error = "--lang takes 0 (English), 1 (Traditional Chinese) or 2 (Simplified Chinese)";
            return LanguageOptionResult::Usage;
        }
        choice.LanguageIndex = static_cast<uint8_t>(index);
    }
    if (const auto file = arguments.Value("--language")) {
        choice.File = IniFile(*file);
        std::string content;
        std::string reason;
        if (choice.File.ReadContent(content, reason) != IniReadStatus::Ok) {
            error = "cannot read the language file " + *file + ": " + reason;
            return LanguageOptionResult::Unreadable;
        }
    } else {
        choice.File = IniFile(programFolder + "/" + LanguageFileName);
    }
    return LanguageOptionResult::Ok;
}

void FillItemGridTexts(const LanguageChoice& choice, ItemTextGrid& grid) {
    SetupItemGrid(grid);
    FillItemNames(choice.File, choice.LanguageIndex, grid);
}

std::string ChosenText(const LanguageChoice& choice, std::string_view key,
                       std::string_view builtInDefault) {
    return LanguageText(choice.File, choice.LanguageIndex, key, builtInDefault);
}

std::optional<int> ReadCommandLanguage(const ParsedArguments& arguments,
                                       const CommandContext& context, const std::string& command,
                                       LanguageChoice& choice) {
    std::string error;
    switch (ReadLanguageOptions(arguments, context.ProgramFolder, choice, error)) {
    case LanguageOptionResult::Usage:
        return UsageError(context, command, error);
    case LanguageOptionResult::Unreadable:
        Complain(context, error);
        return ExitFailure;
    case LanguageOptionResult::Ok:
        break;
    }
    return std::nullopt;
}

} // namespace vx30::tool
