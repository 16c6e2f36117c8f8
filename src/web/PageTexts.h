#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace vx30::web {

// The page's texts in the three languages (0 English, 1 Traditional
// Chinese, 2 Simplified Chinese), taken from the language file so that the
// page says what the program says, one term per thing.
constexpr int PageLanguageCount = 3;

struct PageTexts {
    std::array<std::map<std::string, std::string>, PageLanguageCount> ByLanguage;
};

// The keys of the language file's sections [0] [1] [2] that the page uses:
// its own (Web->...), the item list's names and headings, and the words the
// program already has for trouble codes, events and identity. content is
// the file's text (IniFile::ReadContentOrEmpty); a missing key is left out,
// and the page shows the key's English fallback it carries.
PageTexts LoadPageTexts(std::string_view content);

// Puts a text that the feeder supplies (the FMI texts, which the program
// holds built in) under key for a language 0..2; other languages are ignored.
void SetPageText(PageTexts& texts, int language, const std::string& key, std::string text);

// The language a browser asks for in Accept-Language: the supported one of
// the highest weight (zh-TW, zh-HK, zh-MO and zh-Hant are Traditional
// Chinese, other zh Simplified Chinese, en English), English when none is.
int LanguageFromAcceptLanguage(std::string_view header);

// "0", "1", "2", "en", "zh-TW", "zh-CN" (any case) as a language; -1 for
// anything else.
int LanguageFromName(std::string_view name);

// The BCP 47 tag of a language, for the page's lang attribute.
const char* LanguageTag(int language);

} // namespace vx30::web
