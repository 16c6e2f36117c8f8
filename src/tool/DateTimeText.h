#pragma once

#include "platform/Clock.h"

#include <cstdio>
#include <string>

namespace vx30::tool {

// "2024-06-12T14:30:05" (separator 'T') or "2024-06-12 14:30:05".
inline std::string DateTimeText(const LocalDateTime& t, char separator) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", t.Year, t.Month, t.Day,
                  separator, t.Hour, t.Minute, t.Second);
    return text;
}

// "14:30:05" for a second of the day 0..86399.
inline void AppendTimeOfDay(std::string& out, int32_t second) {
    const int32_t hour = second / 3600;
    const int32_t minute = second / 60 % 60;
    const int32_t rest = second % 60;
    const char digits[] = {
        static_cast<char>('0' + hour / 10),   static_cast<char>('0' + hour % 10),   ':',
        static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10), ':',
        static_cast<char>('0' + rest / 10),   static_cast<char>('0' + rest % 10)};
    out.append(digits, sizeof digits);
}

} // namespace vx30::tool
