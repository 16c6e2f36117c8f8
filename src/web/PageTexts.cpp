#include "web/PageTexts.h"

#include "platform/IniText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace vx30::web {

namespace {

// Groups of the language file the page reads whole, and single keys.
constexpr std::string_view PagePrefixes[] = {"Web->", "ItemListSPNName", "ItemListF0",
                                             "ServiceReport->", "EventLog->"};
constexpr std::string_view PageKeys[] = {
    "FirmwareVersion->Caption", "BarcodeNo->Caption",       "DeviceAddress->Caption",
    "TabSheet1->Caption",       "TabSheet2->Caption",       "TabSheet3->Caption",
    "TabSheet4->Caption",       "Language_Select->Caption",
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool Wanted(std::string_view key) {
    for (std::string_view prefix : PagePrefixes) {
        if (key.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return std::find(std::begin(PageKeys), std::end(PageKeys), key) != std::end(PageKeys);
}

// The key names of one section, in file order. Values are then read through
// the profile-file rules, so quoting and trimming are the program's.
std::vector<std::string> KeysOfSection(std::string_view content, const std::string& section) {
    std::vector<std::string> keys;
    const std::string wanted = "[" + section + "]";
    bool inside = false;
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        const std::string_view line = Trim(content.substr(start, end - start));
        if (!line.empty() && line.front() == '[') {
            inside = Lower(line) == wanted;
        } else if (inside) {
            const size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                keys.emplace_back(Trim(line.substr(0, equals)));
            }
        }
        start = end + 1;
    }
    return keys;
}

} // namespace

PageTexts LoadPageTexts(std::string_view content) {
    PageTexts texts;
    for (int language = 0; language < PageLanguageCount; ++language) {
        const std::string section = std::to_string(language);
        for (const std::string& key : KeysOfSection(content, section)) {
            if (Wanted(key) && texts.ByLanguage[language].count(key) == 0) {
                if (auto value = IniFind(content, section, key)) {
                    texts.ByLanguage[language].emplace(key, std::move(*value));
                }
            }
        }
    }
    return texts;
}

void SetPageText(PageTexts& texts, int language, const std::string& key, std::string text) {
    if (language >= 0 && language < PageLanguageCount) {
        texts.ByLanguage[language][key] = std::move(text);
    }
}

int LanguageFromName(std::string_view name) {
    const std::string lower = Lower(Trim(name));
    if (lower == "0" || lower == "en" || lower.rfind("en-", 0) == 0) {
        return 0;
    }
    if (lower == "1" || lower == "zh-tw" || lower == "zh-hk" || lower == "zh-mo" ||
        lower.rfind("zh-hant", 0) == 0) {
        return 1;
    }
    if (lower == "2" || lower == "zh" || lower.rfind("zh-", 0) == 0) {
        return 2;
    }
    return -1;
}

int LanguageFromAcceptLanguage(std::string_view header) {
    int best = 0;
    double bestWeight = 0;
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos) {
            end = header.size();
        }
        std::string_view entry = header.substr(start, end - start);
        start = end + 1;
        double weight = 1.0;
        const size_t semicolon = entry.find(';');
        if (semicolon != std::string_view::npos) {
            std::string_view parameter = Trim(entry.substr(semicolon + 1));
            entry = entry.substr(0, semicolon);
            if (parameter.substr(0, 2) == "q=" || parameter.substr(0, 2) == "Q=") {
                const std::string number(parameter.substr(2));
                char* stop = nullptr;
                weight = std::strtod(number.c_str(), &stop);
                if (stop == number.c_str() || !(weight >= 0 && weight <= 1)) {
                    weight = 0;
                }
            }
        }
        const int language = LanguageFromName(entry);
        // The first of the highest weight wins, as the header lists them.
        if (language >= 0 && weight > bestWeight) {
            best = language;
            bestWeight = weight;
        }
    }
    return best;
}

const char* LanguageTag(int language) {
    switch (language) {
    case 1:
        return "zh-Hant-TW";
    case 2:
        return "zh-Hans-CN";
    default:
        return "en";
    }
}

} // namespace vx30::web
