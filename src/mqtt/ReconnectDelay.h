#pragma once

#include <cstdint>

namespace vx30::mqtt {

constexpr int64_t FirstReconnectDelayMs = 1000;
constexpr int64_t LongestReconnectDelayMs = 30000;

// The wait before connection attempt failures + 1: 1 s after the first
// failure, doubling with each failure after it, never more than 30 s. A
// broker that is down for a long time is asked twice a minute; one that
// was only restarted is back in a second or two.
constexpr int64_t ReconnectDelayMs(int32_t failures) {
    int64_t delay = FirstReconnectDelayMs;
    for (int32_t i = 1; i < failures && delay < LongestReconnectDelayMs; ++i) {
        delay *= 2;
    }
    return delay < LongestReconnectDelayMs ? delay : LongestReconnectDelayMs;
}

} // namespace vx30::mqtt
