#include "tool/OptionValues.h"

#include <gtest/gtest.h>

namespace vx30::tool {
namespace {

TEST(OptionValues, ClockMinutes) {
    const struct {
        const char* text;
        bool endOfDay;
        bool ok;
        int32_t second;
    } cases[] = {
        {"00:00", false, true, 0},    {"8:05", false, true, 29100}, {"23:59", false, true, 86340},
        {"24:00", true, true, 86400}, {"24:00", false, false, 0},   {"24:01", true, false, 0},
        {"12:60", false, false, 0},   {"12:5", false, false, 0},    {"1200", false, false, 0},
        {"-1:00", false, false, 0},   {"12:-1", false, false, 0},   {"", false, false, 0},
        {"123:00", false, false, 0},  {"12:00x", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t second = -7;
        EXPECT_EQ(ParseClockMinute(c.text, c.endOfDay, second), c.ok);
        if (c.ok) {
            EXPECT_EQ(second, c.second);
        }
    }
}

TEST(OptionValues, NumbersAndSeconds) {
    int64_t number = 0;
    EXPECT_TRUE(ParseWholeNumber("254", 1, 254, number));
    EXPECT_EQ(number, 254);
    for (const char* bad : {"255", "0", "", "-", "1e2", "12x", " 5", "99999999999999999999999"}) {
        EXPECT_FALSE(ParseWholeNumber(bad, 1, 254, number)) << bad;
    }
    double seconds = 0;
    EXPECT_TRUE(ParseSeconds("2.5", seconds));
    EXPECT_DOUBLE_EQ(seconds, 2.5);
    for (const char* bad : {"0", "-1", "", ".", "1.2.3", "inf", "nan", "1e3", "40000000"}) {
        EXPECT_FALSE(ParseSeconds(bad, seconds)) << bad;
    }
}

} // namespace
} // namespace vx30::tool
