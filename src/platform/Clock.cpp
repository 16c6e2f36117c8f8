#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace vx30 {

namespace {
int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SystemClock::SystemClock() : startNanoseconds_(SteadyNanoseconds()) {}

int32_t SystemClock::Milliseconds() const {
    // Wraps after 24 days like the 32-bit counter it stands in for; callers
    // only take differences, which stay right across the wrap.
    const int64_t ms = (SteadyNanoseconds() - startNanoseconds_) / 1000000;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

LocalDateTime SystemClock::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    LocalDateTime now;
    now.Year = tm.tm_year + 1900;
    now.Month = tm.tm_mon + 1;
    now.Day = tm.tm_mday;
    now.Hour = tm.tm_hour;
    now.Minute = tm.tm_min;
    now.Second = tm.tm_sec;
    return now;
}

} // namespace vx30
