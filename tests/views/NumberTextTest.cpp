#include "views/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace vx30 {
namespace {

TEST(IntegerText, DigitsWithMinusForNegatives) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-40), "-40");
    EXPECT_EQ(IntegerText(4000), "4000");
    EXPECT_EQ(IntegerText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(GeneralText, ShortestFormOfFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {80.0, "80"},
        {13.6, "13.6"},
        {0.05, "0.05"},
        {0.1 + 0.2, "0.3"},
        {3 * 0.05, "0.15"}, // 0.15000000000000002 in binary
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-40.0, "-40"},
        {-0.1, "-0.1"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {2105540607.5, "2105540607.5"},
        {1e-7, "0.0000001"},
        {0.000123, "0.000123"},
        {1e21, "1000000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        // Exactly halfway at the sixteenth digit in binary: ties to even.
        {100000000000002.5, "100000000000002"},
        {100000000000003.5, "100000000000004"},
        {-100000000000002.5, "-100000000000002"},
        {std::nextafter(10.0, 0.0), "10"}, // 9.999999999999998: sixteen nines round up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeneralText(c.value, "."), c.text) << "value " << c.value;
    }
}

TEST(GeneralText, UsesTheSeparatorItIsGiven) {
    EXPECT_EQ(GeneralText(13.6, ","), "13,6");
    EXPECT_EQ(GeneralText(0.05, ","), "0,05");
    EXPECT_EQ(GeneralText(80.0, ","), "80");
    EXPECT_EQ(GeneralText(-2.5, "\xD9\xAB"), "-2\xD9\xAB"
                                             "5"); // Arabic decimal separator
}

TEST(GeneralText, NonFiniteValues) {
    EXPECT_EQ(GeneralText(std::numeric_limits<double>::quiet_NaN(), "."), "NAN");
    EXPECT_EQ(GeneralText(std::numeric_limits<double>::infinity(), "."), "INF");
    EXPECT_EQ(GeneralText(-std::numeric_limits<double>::infinity(), "."), "-INF");
}

TEST(RoundToDecimals, TiesToEvenOnlyWhenExactlyHalfwayInBinary) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {0.25, 1, 0.2},
        {0.75, 1, 0.8},
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {0.5, 0, 0.0},
        {1.5, 0, 2.0},
        {2.5, 0, 2.0},
        {-2.5, 0, -2.0},
        {-3.5, 0, -4.0},
        {-0.5, 0, -0.0},
        {2.4999, 0, 2.0},
        {2.5001, 0, 3.0},
        // 1.005 is 1.00499999999999989... in binary and its product with 100
        // stays below 100.5, so it is no tie.
        {1.005, 2, 1.0},
        // 2.675 is just below 2.675 in binary, but its product with 100
        // rounds to exactly 267.5: a tie, which goes to the even 268.
        {2.675, 2, 2.68},
        {1250.0, -2, 1200.0},
        {1350.0, -2, 1400.0},
        {1234.56, -1, 1230.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.rounded)
            << c.value << " to " << c.decimals << " decimals";
    }
}

TEST(RoundedText, RoundsThenShowsInTheGeneralForm) {
    EXPECT_EQ(RoundedText(0.25, 1, "."), "0.2");
    EXPECT_EQ(RoundedText(0.375, 2, ","), "0,38");
    EXPECT_EQ(RoundedText(-0.04, 1, "."), "0");
    EXPECT_EQ(RoundedText(-0.0625, 1, "."), "-0.1");
    EXPECT_EQ(RoundedText(8031.875, 1, "."), "8031.9");
    EXPECT_EQ(RoundedText(2.5, 0, "."), "2");
}

TEST(RoundHalfEven, LeavesNonFiniteValuesAlone) {
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

// Switches LC_NUMERIC for one scope.
class NumericLocale {
public:
    explicit NumericLocale(const char* name) : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool Ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

TEST(LocaleDecimalSeparator, PointInTheCLocale) {
    NumericLocale c("C");
    ASSERT_TRUE(c.Ok());
    EXPECT_EQ(LocaleDecimalSeparator(), ".");
}

TEST(LocaleDecimalSeparator, CommaInAGermanLocale) {
    NumericLocale german("de_DE.UTF-8");
    if (!german.Ok()) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    }
    EXPECT_EQ(LocaleDecimalSeparator(), ",");
    // The digits do not depend on the process's locale.
    EXPECT_EQ(GeneralText(13.6, "."), "13.6");
}

} // namespace
} // namespace vx30
