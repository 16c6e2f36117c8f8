#include "ctl/EventFilterOptions.h"

#include "events/EventKind.h"
#include "tool/OptionValues.h"

#include <ctime>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr int64_t MillisecondsPerMinute = 60 * 1000;
// Far enough back for any history, small enough that the product stays
// within 64 bits.
constexpr int64_t LongestDuration = 100000000;

bool ParseDuration(const std::string& text, int64_t& milliseconds) {
    if (text.size() < 2) {
        return false;
    }
    int64_t minutesPerUnit = 0;
    switch (text.back()) {
    case 'd':
        minutesPerUnit = 24 * 60;
        break;
    case 'h':
        minutesPerUnit = 60;
        break;
    case 'm':
        minutesPerUnit = 1;
        break;
    default:
        return false;
    }
    const std::string number = text.substr(0, text.size() - 1);
    if (number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    int64_t count = 0;
    if (!ParseWholeNumber(number, 0, LongestDuration, count)) {
        return false;
    }
    milliseconds = count * minutesPerUnit * MillisecondsPerMinute;
    return true;
}

bool TwoDigits(const std::string& text, size_t at, int& value) {
    if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') {
        return false;
    }
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

int DaysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// Local midnight at the start of the date, or of the day after it.
bool ParseDate(const std::string& text, bool dayAfter, int64_t& milliseconds) {
    int century = 0, yearInCentury = 0, month = 0, day = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !TwoDigits(text, 0, century) ||
        !TwoDigits(text, 2, yearInCentury) || !TwoDigits(text, 5, month) ||
        !TwoDigits(text, 8, day)) {
        return false;
    }
    const int year = century * 100 + yearInCentury;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day + (dayAfter ? 1 : 0);
    local.tm_isdst = -1; // the time zone's rules say whether summer time holds
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) {
        return false;
    }
    milliseconds = static_cast<int64_t>(seconds) * 1000;
    return true;
}

bool ReadKinds(const std::string& text, std::vector<EventKind>& kinds, std::string& error) {
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string name = text.substr(start, comma - start);
        const std::optional<EventKind> kind = EventKindFromName(name);
        if (!kind) {
            error = "--kind takes event kinds (";
            for (const EventKind each : AllEventKinds()) {
                error += std::string(EventKindName(each)) +
                         (each == AllEventKinds().back() ? ")" : ", ");
            }
            error += ", not \"" + name + "\"";
            return false;
        }
        kinds.push_back(*kind);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

} // namespace

bool ParseEventInstant(const std::string& text, bool until, int64_t nowUtcMilliseconds,
                       int64_t& utcMilliseconds, std::string& error) {
    int64_t back = 0;
    if (ParseDuration(text, back)) {
        utcMilliseconds = nowUtcMilliseconds - back;
        return true;
    }
    if (ParseDate(text, until, utcMilliseconds)) {
        return true;
    }
    error = std::string(until ? "--until" : "--since") +
            " takes a date YYYY-MM-DD or a time back from now such as 7d, 12h or 30m, not \"" +
            text + "\"";
    return false;
}

bool ReadEventQuery(const ParsedArguments& arguments, int64_t nowUtcMilliseconds, EventQuery& query,
                    std::string& error) {
    query = EventQuery{};
    query.NewestFirst = false;
    int64_t instant = 0;
    if (const auto since = arguments.Value("--since")) {
        if (!ParseEventInstant(*since, false, nowUtcMilliseconds, instant, error)) {
            return false;
        }
        query.SinceUtcMilliseconds = instant;
    }
    if (const auto until = arguments.Value("--until")) {
        if (!ParseEventInstant(*until, true, nowUtcMilliseconds, instant, error)) {
            return false;
        }
        query.UntilUtcMilliseconds = instant;
    }
    if (query.SinceUtcMilliseconds && query.UntilUtcMilliseconds &&
        *query.SinceUtcMilliseconds >= *query.UntilUtcMilliseconds) {
        error = "--since is not before --until";
        return false;
    }
    if (const auto kinds = arguments.Value("--kind");
        kinds && !ReadKinds(*kinds, query.Kinds, error)) {
        return false;
    }
    if (const auto barCode = arguments.Value("--bar-code")) {
        if (barCode->empty()) {
            error = "--bar-code needs a bar code";
            return false;
        }
        query.BarCode = *barCode;
    }
    return true;
}

} // namespace vx30::ctl
