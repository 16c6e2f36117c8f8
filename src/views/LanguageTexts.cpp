#include "views/LanguageTexts.h"

#include "platform/IniText.h"

#include <cstdint>
#include <limits>

namespace vx30 {

std::string LanguageSection(uint8_t LanguageIndex) {
    return std::to_string(LanguageIndex);
}

std::string LanguageText(const IniFile& LanguageFile, uint8_t LanguageIndex, std::string_view key,
                         std::string_view builtInDefault) {
    return LanguageFile.ReadString(LanguageSection(LanguageIndex), key, builtInDefault);
}

std::string LanguageTextIn(std::string_view content, uint8_t LanguageIndex, std::string_view key,
                           std::string_view builtInDefault) {
    return IniLookup(content, LanguageSection(LanguageIndex), key, builtInDefault);
}

std::string FilledText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto number = static_cast<size_t>(pattern[i + 1] - '1');
            if (number < values.size()) {
                const std::string_view value = *(values.begin() + number);
                text.append(value.data(), value.size());
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

std::string WithLineBreaks(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            lines += '\n';
            ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

const char* TextForLanguage(uint8_t LanguageIndex, const char* english, const char* traditional,
                            const char* simplified) {
    switch (LanguageIndex) {
    case 1:
        return traditional;
    case 2:
        return simplified;
    default:
        return english;
    }
}

uint8_t ParseLanguageSelect(std::string_view text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size()) {
        return 0;
    }
    int64_t number = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
        if (number > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return 0;
        }
    }
    if (negative) {
        number = -number;
    }
    if (number > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(number)) & 0xFF);
}

LanguageSelectStart ReadLanguageSelect(const IniFile& SettingFile) {
    LanguageSelectStart start;
    start.Write.Ok = true;
    const std::string text = SettingFile.ReadString(SettingSection, LanguageSelectKey, "");
    if (text.empty()) {
        start.LanguageIndex = 0;
        start.WroteDefault = true;
        start.Write = SettingFile.WriteString(SettingSection, LanguageSelectKey, "0");
        return start;
    }
    start.LanguageIndex = ParseLanguageSelect(text);
    return start;
}

IniWriteResult WriteLanguageSelect(const IniFile& SettingFile, uint8_t LanguageIndex) {
    return SettingFile.WriteString(SettingSection, LanguageSelectKey,
                                   std::to_string(LanguageIndex));
}

} // namespace vx30
