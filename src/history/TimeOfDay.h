#pragma once

#include "platform/Clock.h"

#include <cstdint>

namespace vx30 {

constexpr int32_t MinutesPerDay = 1440;

// Slot of the day records: 0..86399, or 86400 in a leap second (never stored).
inline int32_t SecondOfDay(const LocalDateTime& t) {
    return t.Hour * 3600 + t.Minute * 60 + t.Second;
}

inline int32_t MinuteOfDay(const LocalDateTime& t) {
    return t.Hour * 60 + t.Minute;
}

} // namespace vx30
