#include "DrawTestSupport.h"
#include "GaugeKinds.h"

namespace vx30 {
namespace {

using namespace drawtest;
using GaugeColours::Blue;
using GaugeColours::DarkGrey;
using GaugeColours::Navy;
using GaugeColours::Red;

TEST(Thermometer, GeometryOn166x197) {
    GaugeOnCanvas<TGauge_Temperature> t;
    const TGauge_Temperature& g = t.gauge;
    EXPECT_EQ(g.BulbRadius, 19);
    EXPECT_EQ(g.TubeRadius, 13);
    EXPECT_EQ(g.BulbX, 24);
    EXPECT_EQ(g.BulbY, 173);
    EXPECT_EQ(g.ScaleBottom, 154);
    EXPECT_EQ(g.ScaleTop, 18);
    EXPECT_EQ(g.MajorTickLength, 9);
    EXPECT_EQ(g.MinorTickLength, 4);
    EXPECT_EQ(g.ValueX, 114);
    EXPECT_EQ(g.ValueY, 98);
    // Not centred on the bulb's x of 24.
    EXPECT_EQ(g.Column.Left, 18);
    EXPECT_EQ(g.Column.Right, 30);
    EXPECT_EQ(g.Column.Top, 18);
    EXPECT_EQ(g.Column.Bottom, 154);
}

TEST(Thermometer, FaceHasNeckChannelBallAndScale) {
    GaugeOnCanvas<TGauge_Temperature> t;
    const Canvas& c = t.canvas;
    // The neck fills rows 154..161 of the column; above it the channel is empty.
    for (int y = 154; y <= 161; ++y) {
        EXPECT_EQ(CountPixels(c, Red, {18, y, 30, y + 1}), 12) << y;
    }
    EXPECT_EQ(CountPixels(c, Red, {18, 18, 30, 154}), 0);
    // The navy channel walls at x 17 and 30, its top at row 17.
    EXPECT_EQ(c.GetPixel(17, 100), Navy);
    EXPECT_EQ(c.GetPixel(30, 100), Navy);
    EXPECT_EQ(c.GetPixel(24, 17), Navy);
    // The red ball of radius 13 around (24, 173).
    EXPECT_EQ(c.GetPixel(24, 173), Red);
    EXPECT_EQ(c.GetPixel(11, 173), Navy);
    // The tube's grey walls at x 11 and 37, the bulb outline of radius 19.
    EXPECT_EQ(c.GetPixel(11, 100), DarkGrey);
    EXPECT_EQ(c.GetPixel(37, 100), DarkGrey);
    EXPECT_TRUE(ColourNear(c, 24, 173 + 19, DarkGrey));
    // The scale on x = 43 from row 154 up to row 18, long ticks of 9, short of 4.
    EXPECT_EQ(c.GetPixel(43, 154), Navy);
    EXPECT_EQ(c.GetPixel(43, 18), Navy);
    EXPECT_EQ(c.GetPixel(52, 154), Navy);
    EXPECT_NE(c.GetPixel(53, 154), Navy);
    EXPECT_EQ(c.GetPixel(47, 137), Navy);
    EXPECT_NE(c.GetPixel(48, 137), Navy);
}

TEST(Thermometer, NumbersStartAtX54) {
    GaugeOnCanvas<TGauge_Temperature> t;
    // Labels are black text: nothing black left of x 54, some right of it.
    EXPECT_EQ(CountPixels(t.canvas, GaugeColours::Black, {0, 0, 54, 197}), 0);
    EXPECT_GT(CountPixels(t.canvas, GaugeColours::Black, {54, 0, 90, 197}), 20);
}

TEST(Thermometer, ColumnTopFollowsTheValue) {
    struct Case {
        float Value;
        int Top;
    };
    // 60 on 0..120 reaches row 86, 90 row 52; beyond the scale the top.
    const Case cases[] = {{60, 86}, {90, 52}, {120, 18}, {215, 18}, {0, 154}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Value);
        GaugeOnCanvas<TGauge_Temperature> t;
        SetGaugeValue(t.gauge, k.Value);
        EXPECT_EQ(t.gauge.Column.Top, k.Top);
        EXPECT_EQ(CountPixels(t.canvas, Red, {18, k.Top, 30, 154}), 12 * (154 - k.Top));
        EXPECT_EQ(CountPixels(t.canvas, Red, {18, 18, 30, k.Top}), 0);
        EXPECT_EQ(t.canvas.GetPixel(17, k.Top + 1), Navy);
        EXPECT_EQ(t.canvas.GetPixel(30, k.Top + 1), Navy);
    }
}

TEST(HorizontalBar, GeometryAndScalesOn242x109) {
    GaugeOnCanvas<TGauge_HorBar> t;
    const TGauge_HorBar& g = t.gauge;
    EXPECT_EQ(g.MajorTickLength, 6);
    EXPECT_EQ(g.MinorTickLength, 3);
    EXPECT_EQ(Describe(g.Bar), Describe({10, 5, 222, 29}));
    EXPECT_EQ(g.ScaleFrom, 10);
    EXPECT_EQ(g.ScaleTo, 222);
    EXPECT_EQ(g.ValueX, 121);
    EXPECT_EQ(g.ValueY, 75);

    const Canvas& c = t.canvas;
    // Frame (10, 5)..(222, 29) inclusive.
    EXPECT_EQ(c.GetPixel(10, 5), DarkGrey);
    EXPECT_EQ(c.GetPixel(222, 29), DarkGrey);
    EXPECT_NE(c.GetPixel(223, 29), DarkGrey);
    // Ticks into the bar from the top (long: 7 rows) and the bottom.
    EXPECT_EQ(c.GetPixel(10 + 42, 11), DarkGrey);
    EXPECT_NE(c.GetPixel(10 + 42, 12), DarkGrey);
    EXPECT_EQ(c.GetPixel(10 + 21, 8), DarkGrey);
    EXPECT_NE(c.GetPixel(10 + 21, 9), DarkGrey);
    EXPECT_EQ(c.GetPixel(10 + 42, 23), DarkGrey);
    EXPECT_NE(c.GetPixel(10 + 42, 22), DarkGrey);
    // The third scale under the bar at row 33, ticks of 6 and 3 downward.
    EXPECT_EQ(c.GetPixel(10, 39), DarkGrey);
    EXPECT_NE(c.GetPixel(10, 40), DarkGrey);
    EXPECT_EQ(c.GetPixel(31, 36), DarkGrey);
    EXPECT_NE(c.GetPixel(31, 37), DarkGrey);
}

TEST(HorizontalBar, FillsFromTheLeftUpToTheValue) {
    struct Case {
        float Value;
        int Right; // exclusive
    };
    // 250 of 0..500 fills x 11..115; 0 fills nothing; beyond the scale the whole bar.
    const Case cases[] = {{250, 116}, {0, 11}, {500, 222}, {800, 222}, {-20, 11}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Value);
        GaugeOnCanvas<TGauge_HorBar> t;
        SetGaugeValue(t.gauge, k.Value);
        EXPECT_EQ(CountPixels(t.canvas, Blue, {0, 0, 242, 30}), (k.Right - 11) * 23);
        if (k.Right > 11) {
            EXPECT_EQ(t.canvas.GetPixel(11, 6), Blue);
            EXPECT_EQ(t.canvas.GetPixel(k.Right - 1, 28), Blue);
        }
        EXPECT_NE(t.canvas.GetPixel(k.Right, 17), Blue);
    }
}

TEST(VerticalBar, GeometryOn162x197) {
    GaugeOnCanvas<TGauge_VerBar> t;
    const TGauge_VerBar& g = t.gauge;
    EXPECT_EQ(g.MajorTickLength, 4);
    EXPECT_EQ(g.MinorTickLength, 2);
    EXPECT_EQ(Describe(g.Bar), Describe({5, 14, 24, 183}));
    EXPECT_EQ(g.ScaleFrom, 183);
    EXPECT_EQ(g.ScaleTo, 14);
    EXPECT_EQ(g.ValueX, 101);
    EXPECT_EQ(g.ValueY, 98);
    // Ticks from the left edge to the right (long: 5 columns) and the third scale at x 28.
    EXPECT_EQ(t.canvas.GetPixel(9, 183), DarkGrey);
    EXPECT_EQ(t.canvas.GetPixel(32, 14), DarkGrey);
    EXPECT_NE(t.canvas.GetPixel(33, 14), DarkGrey);
}

TEST(VerticalBar, FillsFromOneRowAboveTheBottomEdge) {
    struct Case {
        float Value;
        int Top;
    };
    // 0 fills row 182 only, 62.5 from row 98, 125 from row 14 over the frame's top line.
    const Case cases[] = {{0, 182}, {62.5f, 98}, {125, 14}, {300, 14}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Value);
        GaugeOnCanvas<TGauge_VerBar> t;
        SetGaugeValue(t.gauge, k.Value);
        EXPECT_EQ(CountPixels(t.canvas, Blue, {0, 0, 30, 197}), (183 - k.Top) * 18);
        EXPECT_EQ(t.canvas.GetPixel(6, k.Top), Blue);
        EXPECT_EQ(t.canvas.GetPixel(23, 182), Blue);
        EXPECT_NE(t.canvas.GetPixel(15, k.Top - 1), Blue);
    }
}

} // namespace
} // namespace vx30
