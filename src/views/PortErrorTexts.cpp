#include "views/PortErrorTexts.h"

#include "views/LanguageTexts.h"

#include <regex>

namespace vx30 {

namespace {

struct Phrase {
    const char* Key;
    const char* English; // %1 and %2 stand for what the phrase names
};

// The network port's phrases exactly as it writes them in English.
constexpr Phrase Phrases[] = {
    {"PortError->ServerClosed", "the server closed the connection"},
    {"PortError->WouldNotSet", "the server at %1 would not set %2"},
    {"PortError->NoBinary", "the server at %1 would not pass binary data"},
    {"PortError->TakesNoData", "the server at %1 takes no more data"},
    {"PortError->NoAnswer", "no answer from %1 within %2 s"},
    {"PortError->NoResolve", "the name %1 does not resolve"},
};

std::string Escaped(const std::string& literal) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(literal, special, R"(\$&)");
}

// The English phrase as a pattern whose groups take the %n parts.
std::regex PatternOf(const std::string& english) {
    std::string pattern;
    size_t at = 0;
    while (at < english.size()) {
        const size_t mark = english.find('%', at);
        if (mark == std::string::npos || mark + 1 >= english.size()) {
            pattern += Escaped(english.substr(at));
            break;
        }
        pattern += Escaped(english.substr(at, mark - at)) + "(\\S+)";
        at = mark + 2;
    }
    return std::regex(pattern);
}

} // namespace

std::string LocalizedPortError(const std::string& english, std::string_view languageFileContent,
                               uint8_t LanguageIndex) {
    for (const Phrase& phrase : Phrases) {
        std::smatch found;
        if (!std::regex_search(english, found, PatternOf(phrase.English))) {
            continue;
        }
        std::string text =
            LanguageTextIn(languageFileContent, LanguageIndex, phrase.Key, phrase.English);
        for (size_t group = 1; group < found.size() && group <= 2; ++group) {
            const std::string mark = "%" + std::to_string(group);
            const size_t place = text.find(mark);
            if (place != std::string::npos) {
                text.replace(place, mark.size(), found[group].str());
            }
        }
        return found.prefix().str() + text + found.suffix().str();
    }
    return english;
}

} // namespace vx30
