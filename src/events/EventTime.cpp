#include "events/EventTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vx30 {

namespace {

constexpr int64_t MillisecondsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil), so that no time zone of the C library comes into it.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDay {
    int64_t Year;
    int Month;
    int Day;
};

CivilDay CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool LocalCalendar(std::time_t seconds, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &seconds) == 0;
#else
    return localtime_r(&seconds, &local) != nullptr;
#endif
}

} // namespace

int64_t UtcMillisecondsOf(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * MillisecondsPerDay +
           (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * 1000;
}

int32_t LocalOffsetMinutes(int64_t utcMilliseconds) {
    // The local calendar reading of the instant, taken as if it were UTC,
    // less the instant itself: portable where tm_gmtoff is not.
    const auto seconds = static_cast<std::time_t>(FloorDiv(utcMilliseconds, 1000));
    std::tm local{};
    if (!LocalCalendar(seconds, local)) {
        return 0;
    }
    const int64_t localAsUtc =
        UtcMillisecondsOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
    return static_cast<int32_t>(FloorDiv(localAsUtc - int64_t{seconds} * 1000, 60000));
}

EventTime CurrentEventTime() {
    EventTime time;
    time.UtcMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    time.OffsetMinutes = LocalOffsetMinutes(time.UtcMilliseconds);
    return time;
}

std::string EventTimeText(const EventTime& time) {
    const int64_t local = time.UtcMilliseconds + int64_t{time.OffsetMinutes} * 60000;
    const int64_t days = FloorDiv(local, MillisecondsPerDay);
    const int64_t ofDay = local - days * MillisecondsPerDay;
    const CivilDay date = CivilFromDays(days);
    const int32_t offset = time.OffsetMinutes < 0 ? -time.OffsetMinutes : time.OffsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d",
                  static_cast<long long>(date.Year), date.Month, date.Day,
                  static_cast<int>(ofDay / 3600000), static_cast<int>(ofDay / 60000 % 60),
                  static_cast<int>(ofDay / 1000 % 60), static_cast<int>(ofDay % 1000),
                  time.OffsetMinutes < 0 ? '-' : '+', static_cast<int>(offset / 60),
                  static_cast<int>(offset % 60));
    return text;
}

} // namespace vx30
