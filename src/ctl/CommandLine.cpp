#include "ctl/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vx30::ctl {

bool ParsedArguments::Has(const std::string& name) const {
    return Values.count(name) != 0 || std::find(Flags.begin(), Flags.end(), name) != Flags.end();
}

std::optional<std::string> ParsedArguments::Value(const std::string& name) const {
    const auto found = Values.find(name);
    if (found == Values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool ParseArguments(const std::vector<std::string>& arguments,
                    std::initializer_list<OptionSpec> specs, ParsedArguments& parsed,
                    std::string& error) {
    parsed = ParsedArguments{};
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-' ||
            (argument[1] != '-' && argument != "-h")) {
            // A lone "-" or a negative number is a positional argument.
            parsed.Positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            parsed.Help = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& candidate : specs) {
            if (name == candidate.Name) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            error = "unknown option " + name;
            return false;
        }
        // A second one would silently win over the first, and a script that
        // builds its command line by appending would not see which counts.
        if (parsed.Has(name)) {
            error = name + " is given twice";
            return false;
        }
        if (!spec->TakesValue) {
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return false;
            }
            parsed.Flags.push_back(name);
            continue;
        }
        if (equals != std::string::npos) {
            parsed.Values[name] = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            parsed.Values[name] = arguments[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
    }
    return true;
}

bool ParseWholeNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) {
        return false;
    }
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseSeconds(const std::string& text, double& seconds) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) {
        return false;
    }
    const double parsed = std::strtod(text.c_str(), nullptr);
    // Beyond a year a run is better left without a limit.
    if (!(parsed > 0.0) || !std::isfinite(parsed) || parsed > 366.0 * 86400.0) {
        return false;
    }
    seconds = parsed;
    return true;
}

bool ParseClockMinute(const std::string& text, bool endOfDayAllowed, int32_t& secondOfDay) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() - colon != 3) {
        return false;
    }
    int64_t hour = 0;
    int64_t minute = 0;
    if (!ParseWholeNumber(text.substr(0, colon), 0, 24, hour) ||
        !ParseWholeNumber(text.substr(colon + 1), 0, 59, minute) || text[0] == '-' ||
        text[0] == '+' || text[colon + 1] == '-' || text[colon + 1] == '+') {
        return false;
    }
    if (hour == 24 && (minute != 0 || !endOfDayAllowed)) {
        return false;
    }
    secondOfDay = static_cast<int32_t>(hour * 3600 + minute * 60);
    return true;
}

} // namespace vx30::ctl
