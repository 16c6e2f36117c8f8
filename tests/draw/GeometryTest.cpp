#include "gauges/GaugeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vx30 {
namespace {

TEST(PolarPoint, AnglesFromNineOClockGrowingClockwise) {
    struct Case {
        float Angle;
        int X, Y;
    };
    const Case cases[] = {
        {0, 50, 100},   {90, 100, 50},   {180, 150, 100}, {270, 100, 150},
        {-45, 65, 135}, {225, 135, 135}, {30, 57, 75},    {150, 143, 75},
    };
    for (const Case& c : cases) {
        const GaugePoint p = PolarPoint(100, 100, 50, c.Angle);
        EXPECT_EQ(p.X, c.X) << c.Angle;
        EXPECT_EQ(p.Y, c.Y) << c.Angle;
    }
}

TEST(PolarPoint, UsesTheShortConstantAndRoundsHalvesToEven) {
    // With 0.017453 instead of pi/180 the cosine of 60 degrees is a hair above
    // one half: 13 x cos gives 6.5002, which rounds to 7 (pi/180 would give
    // exactly 6.5 and, halves to even, 6). At 120 degrees it gives -6.4996: -6.
    EXPECT_EQ(PolarPoint(24, 173, 13, 60).X, 17);
    EXPECT_EQ(PolarPoint(24, 173, 13, 120).X, 30);
    // The 120 dial's ends are not mirror images for the same reason.
    EXPECT_EQ(PolarPoint(129, 135, 129, 30).Y, 71);
    EXPECT_EQ(PolarPoint(129, 135, 129, 150).Y, 70);
}

TEST(MapRange, ClampsThenMapsLinearly) {
    struct Case {
        float Value, InMin, InMax, OutMin, OutMax, Expected;
    };
    const Case cases[] = {
        {150, 0, 100, 0, 90, 90},
        {-5, 0, 100, -45, 180, -45},
        {50, 0, 100, -45, 180, 67.5f},
        {4500, 0, 9000, -45, 180, 67.5f},
        {100, 0, 100, 0, 90, 90},
        {0, 0, 100, 0, 90, 0},
        {60, 0, 120, 154, 18, 86},
        {62.5f, 0, 125, 182, 14, 98},
        {36000 * 0.125f, 0, 9000, -45, 180, 67.5f},
        {1500, 0, 9000, -45, 180, -7.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MapRange(c.Value, c.InMin, c.InMax, c.OutMin, c.OutMax), c.Expected)
            << c.Value << " on " << c.InMin << ".." << c.InMax;
    }
}

TEST(MapRange, NanAndEmptyRangesGiveTheStartOfTheOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(MapRange(nan, 0, 100, -45, 180), -45);
    EXPECT_EQ(MapRange(std::numeric_limits<float>::infinity(), 0, 100, -45, 180), 180);
    EXPECT_EQ(MapRange(5, 10, 10, 3, 7), 3);
}

TEST(PixelConversions, RoundHalvesToEvenTruncateTowardZeroAndSaturate) {
    EXPECT_EQ(Round16(2.5), 2);
    EXPECT_EQ(Round16(3.5), 4);
    EXPECT_EQ(Round16(-2.5), -2);
    EXPECT_EQ(Round16(-2.6), -3);
    EXPECT_EQ(Truncate16(-2.7), -2);
    EXPECT_EQ(Truncate16(2.7), 2);
    EXPECT_EQ(Round16(1e9), 32767);
    EXPECT_EQ(Truncate16(-1e9), -32768);
    EXPECT_EQ(Round16(std::nan("")), 0);
    EXPECT_EQ(Saturate16(40000), 32767);
    EXPECT_EQ(Saturate16(-40000), -32768);
}

} // namespace
} // namespace vx30
