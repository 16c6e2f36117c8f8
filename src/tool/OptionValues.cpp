#include "tool/OptionValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vx30::tool {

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

} // namespace vx30::tool
