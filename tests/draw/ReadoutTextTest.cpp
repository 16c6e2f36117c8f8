#include "gauges/ReadoutText.h"

#include <gtest/gtest.h>

#include <limits>

namespace vx30 {
namespace {

// 99.95f is 99.94999694..., below the halfway point, so it reads 99.9.
TEST(ReadoutText, RoundsToThePowerOfTenWithHalvesToEven) {
    struct Case {
        float Value;
        int16_t Digits;
        const char* Text;
    };
    const Case cases[] = {
        {1500, 0, "1500"},
        {1234.56f, -1, "1234.6"},
        {13.0f, -1, "13"},
        {67.6f, 0, "68"},
        {-3.25f, -1, "-3.2"},
        {617.25f, -1, "617.2"},
        {125.125f, -1, "125.1"},
        {362.76f, 0, "363"},
        {50, -1, "50"},
        {4500, -1, "4500"},
        {2.5f, 0, "2"},
        {3.5f, 0, "4"},
        {0.5f, 0, "0"},
        {-0.4f, 0, "0"},
        {-0.5f, 0, "0"},
        {-1.5f, 0, "-2"},
        {0.05f, -1, "0.1"},
        {0.15f, -1, "0.2"},
        {9.96f, -1, "10"},
        {99.95f, -1, "99.9"},
        {1250, 2, "1200"},
        {1350, 2, "1400"},
        {1251, 2, "1300"},
        {40, 2, "0"},
        {60, 2, "100"},
        {0, 0, "0"},
        {-1, 0, "-1"},
        {0.0001f, -4, "0.0001"},
        {1e-7f, -8, "0.0000001"},
        {215, 0, "215"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadoutText(c.Value, c.Digits), c.Text) << c.Value << " to 10^" << c.Digits;
    }
}

TEST(ReadoutText, FifteenSignificantDigitsAndNoExponent) {
    // The float nearest 0.1 is 0.100000001490116...: cut to 15 digits.
    EXPECT_EQ(ReadoutText(0.1f, -20), "0.100000001490116");
    EXPECT_EQ(ReadoutText(16777216.0f, 0), "16777216");
    EXPECT_EQ(ReadoutText(1e20f, 0), "100000002004088000000");
    EXPECT_EQ(ReadoutText(std::numeric_limits<float>::max(), -1),
              "340282346638529000000000000000000000000");
    EXPECT_EQ(ReadoutText(std::numeric_limits<float>::denorm_min(), 0), "0");
    EXPECT_EQ(ReadoutText(123.0f, -32768), "123");
    EXPECT_EQ(ReadoutText(123.0f, 32767), "0");
}

TEST(ReadoutText, LocaleSeparatorAndNonNumbers) {
    EXPECT_EQ(ReadoutText(617.25f, -1, ","), "617,2");
    EXPECT_EQ(ReadoutText(617.0f, -1, ","), "617");
    EXPECT_EQ(ReadoutText(std::numeric_limits<float>::quiet_NaN(), 0), "NAN");
    EXPECT_EQ(ReadoutText(std::numeric_limits<float>::infinity(), 0), "INF");
    EXPECT_EQ(ReadoutText(-std::numeric_limits<float>::infinity(), 0), "-INF");
}

} // namespace
} // namespace vx30
