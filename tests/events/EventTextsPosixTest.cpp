// The local offset of event times under set time zones. The zones are
// POSIX TZ rules, which the Windows C runtime does not read.

#include "events/EventTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace vx30::eventstest {
namespace {

// The offset follows the time zone's rules at the instant, summer time
// included.
TEST(EventTimes, TheLocalOffsetIsTheZonesAtThatInstant) {
    const char* saved = std::getenv("TZ");
    const std::string before = saved != nullptr ? saved : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    EXPECT_EQ(LocalOffsetMinutes(UtcMillisecondsOf(2026, 1, 15, 12, 0, 0)), 60);
    EXPECT_EQ(LocalOffsetMinutes(UtcMillisecondsOf(2026, 7, 15, 12, 0, 0)), 120);
    ::setenv("TZ", "NST+3:30", 1);
    ::tzset();
    EXPECT_EQ(LocalOffsetMinutes(UtcMillisecondsOf(2026, 1, 15, 12, 0, 0)), -210);
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    const EventTime now = CurrentEventTime();
    EXPECT_EQ(now.OffsetMinutes, 0);
    EXPECT_NEAR(static_cast<double>(now.UtcMilliseconds),
                static_cast<double>(std::time(nullptr)) * 1000.0, 2000.0);
    if (saved != nullptr) {
        ::setenv("TZ", before.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace
} // namespace vx30::eventstest
