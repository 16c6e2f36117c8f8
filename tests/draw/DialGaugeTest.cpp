#include "DrawTestSupport.h"
#include "GaugeKinds.h"

#include "gauges/GaugeGeometry.h"

namespace vx30 {
namespace {

using namespace drawtest;
using GaugeColours::DarkGrey;
using GaugeColours::Navy;
using GaugeColours::White;

struct DialNumbers {
    int CenterX, CenterY, Radius;
    float NeedleOuter, NeedleInner, StartAngle, EndAngle;
};

template <class Gauge> DialNumbers GeometryOn(int width, int height) {
    Canvas canvas(width, height);
    Gauge g;
    InitGauge(g, canvas, 1, 0, 100, 10, 2, 0, "");
    return {g.CenterX, g.CenterY, g.Radius, g.NeedleOuter, g.NeedleInner, g.StartAngle, g.EndAngle};
}

TEST(DialGauges, GeometryOfEachKind) {
    struct Case {
        const char* Name;
        DialNumbers Actual, Expected;
    };
    const Case cases[] = {
        {"225 on 242x196", GeometryOn<TGauge_225>(242, 196), {121, 98, 92, 87.4f, 12, -45, 180}},
        {"270 on 242x197", GeometryOn<TGauge_270>(242, 197), {121, 98, 92, 87.4f, 12, -45, 225}},
        {"120 on 259x144",
         GeometryOn<TGauge_120>(259, 144),
         {129, 135, 129, 122.55f, 51.6f, 30, 150}},
        // H - 18 = 179 is smaller than W - 26 = 216.
        {"90 on 242x197", GeometryOn<TGauge_90>(242, 197), {222, 185, 179, 170.05f, 26.85f, 0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Actual.CenterX, c.Expected.CenterX);
        EXPECT_EQ(c.Actual.CenterY, c.Expected.CenterY);
        EXPECT_EQ(c.Actual.Radius, c.Expected.Radius);
        EXPECT_FLOAT_EQ(c.Actual.NeedleOuter, c.Expected.NeedleOuter);
        EXPECT_FLOAT_EQ(c.Actual.NeedleInner, c.Expected.NeedleInner);
        EXPECT_EQ(c.Actual.StartAngle, c.Expected.StartAngle);
        EXPECT_EQ(c.Actual.EndAngle, c.Expected.EndAngle);
    }
}

TEST(DialGauges, FaceOf225ArcFromDownLeftToThreeOClockWithHub) {
    GaugeOnCanvas<TGauge_225> t;
    const Canvas& c = t.canvas;
    EXPECT_EQ(c.GetPixel(56, 163), DarkGrey); // -45 degrees
    EXPECT_EQ(c.GetPixel(213, 98), DarkGrey); // 180 degrees
    EXPECT_EQ(c.GetPixel(121, 6), DarkGrey);  // straight up, between two ticks
    // The gap at the lower right holds no arc.
    const GaugePoint gap = PolarPoint(121, 98, 92, 250);
    EXPECT_FALSE(ColourNear(c, gap.X, gap.Y, DarkGrey));
    // A filled hub of radius 12: the ellipse box 109..132.
    EXPECT_EQ(c.GetPixel(121, 98), Navy);
    EXPECT_EQ(c.GetPixel(109, 98), Navy);
    EXPECT_EQ(c.GetPixel(132, 98), Navy);
    EXPECT_EQ(c.GetPixel(108, 98), White);
    EXPECT_EQ(c.GetPixel(133, 98), White);
}

TEST(DialGauges, FaceOf270LeavesTheGapAtTheBottom) {
    GaugeOnCanvas<TGauge_270> t;
    EXPECT_EQ(t.canvas.GetPixel(56, 163), DarkGrey);  // -45 degrees
    EXPECT_EQ(t.canvas.GetPixel(186, 163), DarkGrey); // 225 degrees
    EXPECT_EQ(t.canvas.GetPixel(213, 98), DarkGrey);  // 180, on the way round
    const GaugePoint bottom = PolarPoint(121, 98, 92, 270);
    EXPECT_FALSE(ColourNear(t.canvas, bottom.X, bottom.Y, DarkGrey));
}

TEST(DialGauges, FaceOf120ArcAcrossTheTopWithInnerArc) {
    GaugeOnCanvas<TGauge_120> t;
    EXPECT_EQ(t.canvas.GetPixel(17, 71), DarkGrey);
    EXPECT_EQ(t.canvas.GetPixel(241, 70), DarkGrey);
    EXPECT_EQ(t.canvas.GetPixel(129, 6), DarkGrey);
    // The inner arc of radius 51 over the same angles, no hub.
    EXPECT_TRUE(ColourNear(t.canvas, 129, 84, Navy));
    EXPECT_EQ(t.canvas.GetPixel(129, 135), White);
}

TEST(DialGauges, FaceOf90QuarterCircleWithQuarterOutlineAtTheCentre) {
    GaugeOnCanvas<TGauge_90> t;
    EXPECT_EQ(t.canvas.GetPixel(43, 185), DarkGrey);
    EXPECT_EQ(t.canvas.GetPixel(222, 6), DarkGrey);
    const GaugePoint middle = PolarPoint(222, 185, 179, 45);
    EXPECT_TRUE(ColourNear(t.canvas, middle.X, middle.Y, DarkGrey));
    // Two radii of 26.85 from the centre, left and up, and the arc between.
    EXPECT_EQ(t.canvas.GetPixel(205, 185), Navy);
    EXPECT_EQ(t.canvas.GetPixel(222, 170), Navy);
    const GaugePoint arc = PolarPoint(222, 185, 26, 45);
    EXPECT_TRUE(ColourNear(t.canvas, arc.X, arc.Y, Navy));
    // Nothing of the dial right of or below the centre.
    EXPECT_FALSE(ColourNear(t.canvas, 232, 185, Navy));
}

TEST(DialGauges, NeedleFollowsTheValueAndStopsAtTheScaleEnds) {
    struct Case {
        float Value;
        float Angle;
    };
    // 4500 rpm is 67.5 degrees; 1500 is -7.5, just below 9 o'clock; beyond
    // the scale the needle rests on its end.
    const Case cases[] = {{4500, 67.5f}, {1500, -7.5f}, {9500, 180}, {-500, -45}, {0, -45}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Value);
        GaugeOnCanvas<TGauge_225> t(-1);
        SetGaugeValue(t.gauge, k.Value);
        for (const float radius : {30.0f, 50.0f, 80.0f}) {
            const GaugePoint on = PolarPoint(121, 98, radius, k.Angle);
            EXPECT_TRUE(ColourNear(t.canvas, on.X, on.Y, Navy)) << radius;
            const GaugePoint off = PolarPoint(121, 98, radius, k.Angle + 20);
            EXPECT_FALSE(ColourNear(t.canvas, off.X, off.Y, Navy)) << radius;
        }
        // The needle ends at the hub, 87.4 pixels out: nothing beyond 89.
        const GaugePoint beyond = PolarPoint(121, 98, 90, k.Angle);
        EXPECT_NE(t.canvas.GetPixel(beyond.X, beyond.Y), Navy);
    }
}

TEST(DialGauges, BatteryDialRestsAtItsStartForZero) {
    GaugeOnCanvas<TGauge_120> t(-1);
    SetGaugeValue(t.gauge, 0.0f);
    const GaugePoint start = PolarPoint(129, 135, 100, 30);
    EXPECT_TRUE(ColourNear(t.canvas, start.X, start.Y, Navy));
    // From 122.55 down to the inner arc.
    const GaugePoint outer = PolarPoint(129, 135, 121, 30);
    EXPECT_TRUE(ColourNear(t.canvas, outer.X, outer.Y, Navy));
}

TEST(DialGauges, SpeedDialStraightUpAtHundred) {
    GaugeOnCanvas<TGauge_270> t;
    SetGaugeValue(t.gauge, 25600 * 0.00390625f);
    for (int y = 98 - 80; y < 98 - 14; ++y) {
        ASSERT_EQ(t.canvas.GetPixel(121, y), Navy) << y;
    }
}

} // namespace
} // namespace vx30
