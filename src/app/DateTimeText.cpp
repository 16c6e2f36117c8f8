#include "app/DateTimeText.h"

#include <cstdio>

namespace vx30 {

std::string DateTimeText(const LocalDateTime& when) {
    char text[64];
    if (when.Hour == 0 && when.Minute == 0 && when.Second == 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.Year, when.Month, when.Day);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %d:%d:%d", when.Year, when.Month, when.Day,
                      when.Hour, when.Minute, when.Second);
    }
    return text;
}

} // namespace vx30
