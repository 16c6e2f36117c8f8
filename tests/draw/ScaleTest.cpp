#include "DrawTestSupport.h"

#include "gauges/GaugeGeometry.h"
#include "gauges/GaugeScales.h"
#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace vx30 {
namespace {

using drawtest::CountPixels;

constexpr QRgb White = Rgb(255, 255, 255);
constexpr QRgb Black = Rgb(0, 0, 0);

// Rows of column x, from `from` going `direction`, that are black in a row.
int RunLength(const Canvas& canvas, int x, int from, int direction) {
    int n = 0;
    while (canvas.GetPixel(x, from + n * direction) == Black) {
        ++n;
    }
    return n;
}

TEST(StraightScale, TenDivisionsGiveElevenTicksLongOnEverySecond) {
    Canvas canvas(120, 40);
    canvas.SetPen(Black, 1);
    DrawHScale(canvas, 10, 5, 105, 10, 2, 6, 3);
    // The line itself: x 5..104, its end pixel left out (the last tick covers it).
    EXPECT_EQ(CountPixels(canvas, Black, {0, 10, 120, 11}), 101);
    int ticks = 0;
    for (int x = 0; x < 120; ++x) {
        if (canvas.GetPixel(x, 11) != Black) {
            continue;
        }
        ++ticks;
        const int i = (x - 5) / 10;
        EXPECT_EQ((x - 5) % 10, 0) << x;
        // A tick of length 6 covers 7 rows (the line's row plus 6), of 3 covers 4.
        EXPECT_EQ(RunLength(canvas, x, 10, 1), i % 2 == 0 ? 7 : 4) << "tick " << i;
    }
    EXPECT_EQ(ticks, 11);
}

TEST(StraightScale, NegativeLengthsPointUpAndVerticalScalesPointSideways) {
    Canvas up(120, 40);
    up.SetPen(Black, 1);
    DrawHScale(up, 30, 5, 105, 10, 2, -6, -3);
    EXPECT_EQ(RunLength(up, 5, 30, -1), 7);
    EXPECT_EQ(RunLength(up, 15, 30, -1), 4);
    EXPECT_EQ(up.GetPixel(5, 31), White);

    // From y1 = 100 (the first tick) up to y2 = 0; ticks of 4 and 2 pixels.
    Canvas right(40, 120);
    right.SetPen(Black, 1);
    DrawVScale(right, 20, 100, 0, 10, 2, 4, 2);
    int ticks = 0;
    for (int y = 0; y < 120; ++y) {
        if (right.GetPixel(21, y) == Black) {
            ++ticks;
            const int i = (100 - y) / 10;
            EXPECT_EQ((100 - y) % 10, 0) << y;
            int n = 0;
            while (right.GetPixel(20 + n, y) == Black) {
                ++n;
            }
            EXPECT_EQ(n, i % 2 == 0 ? 5 : 3) << "tick " << i;
        }
    }
    EXPECT_EQ(ticks, 11);

    Canvas left(40, 120);
    left.SetPen(Black, 1);
    DrawVScale(left, 20, 100, 0, 10, 2, -4, -2);
    EXPECT_EQ(left.GetPixel(16, 100), Black);
    EXPECT_EQ(left.GetPixel(15, 100), White);
    EXPECT_EQ(left.GetPixel(18, 90), Black);
    EXPECT_EQ(left.GetPixel(17, 90), White);
    EXPECT_EQ(left.GetPixel(21, 100), White);
}

TEST(StraightScale, PositionsAccumulateAsFloats) {
    // From 0 to 3 in 20 steps of 0.15f the eleventh position adds up to
    // 1.4999999, which rounds to 1; computed afresh it would be 1.5 and round
    // to 2. The numbers accumulate the same way.
    Canvas canvas(40, 40);
    canvas.SetPen(Black, 1);
    DrawHScale(canvas, 5, 0, 3, 20, 10, 20, 1);
    // Long ticks at i = 0, 10, 20: x 0, 1 (not 2) and 3.
    EXPECT_EQ(RunLength(canvas, 0, 5, 1), 21);
    EXPECT_EQ(RunLength(canvas, 1, 5, 1), 21);
    EXPECT_LT(RunLength(canvas, 2, 5, 1), 21);
    EXPECT_EQ(RunLength(canvas, 3, 5, 1), 21);
}

// Draws the expected labels with the canvas itself, text by text, and
// compares the two pictures pixel for pixel.
struct Label {
    int CentreX;
    std::string Text;
};

QImage ExpectedHLabels(const std::vector<Label>& labels, int top) {
    Canvas canvas(460, 40);
    canvas.SetFont({"Arial", 11, Black, false});
    for (const Label& label : labels) {
        canvas.TextOut(label.CentreX - (canvas.TextWidth(label.Text) >> 1), top, label.Text);
    }
    return canvas.Image();
}

QImage DrawnHLabels(int16_t divisions, int16_t every, int16_t first, int16_t last) {
    Canvas canvas(460, 40);
    canvas.SetFont({"Arial", 11, Black, false});
    DrawHScaleLabels(canvas, 10, 20, 420, divisions, every, first, last, 5.7f);
    return canvas.Image();
}

TEST(ScaleLabels, ValuesAreAccumulatedAndRoundedHalvesToEven) {
    // 6..30 in 10 divisions, every second: 10.8, 15.6, 20.4, 25.2 rounded.
    EXPECT_EQ(
        DrawnHLabels(10, 2, 6, 30),
        ExpectedHLabels(
            {{20, "6"}, {100, "11"}, {180, "16"}, {260, "20"}, {340, "25"}, {420, "30"}}, 15));
    // 0..25 in 10 divisions: 2.5 reads 2, 7.5 reads 8, 12.5 reads 12.
    EXPECT_EQ(DrawnHLabels(10, 1, 0, 25), ExpectedHLabels({{20, "0"},
                                                           {60, "2"},
                                                           {100, "5"},
                                                           {140, "8"},
                                                           {180, "10"},
                                                           {220, "12"},
                                                           {260, "15"},
                                                           {300, "18"},
                                                           {340, "20"},
                                                           {380, "22"},
                                                           {420, "25"}},
                                                          15));
    // 0..3 in 20 divisions every 10: the middle value adds up to 1.4999999.
    EXPECT_EQ(DrawnHLabels(20, 10, 0, 3), ExpectedHLabels({{20, "0"}, {220, "1"}, {420, "3"}}, 15));
}

TEST(ScaleLabels, VerticalLabelsAreCentredOnTheirTicks) {
    Canvas drawn(80, 200);
    drawn.SetFont({"Arial", 11, Black, false});
    DrawVScaleLabels(drawn, 43, 154, 18, 8, 2, 0, 120, 11);

    Canvas expected(80, 200);
    expected.SetFont({"Arial", 11, Black, false});
    const int h = expected.TextHeight(std::string("0"));
    const std::pair<int, const char*> labels[] = {
        {154, "0"}, {120, "30"}, {86, "60"}, {52, "90"}, {18, "120"}};
    for (const auto& [y, text] : labels) {
        expected.TextOut(54, y - (h >> 1), std::string(text));
    }
    EXPECT_EQ(drawn.Image(), expected.Image())
        << drawtest::FirstDifference(drawn.Image(), expected.Image());
}

// A slanted tick need not pass through the rounded polar point of every
// radius, so points along a tick are looked for with one pixel of slack.
bool BlackNear(const Canvas& canvas, GaugePoint p) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (canvas.GetPixel(p.X + dx, p.Y + dy) == Black) {
                return true;
            }
        }
    }
    return false;
}

TEST(ArcScale, TicksAtEveryStepAngleLongOnesReachFurtherIn) {
    Canvas canvas(200, 200);
    canvas.SetPen(Black, 1);
    DrawArcScale(canvas, 100, 100, -45, 180, 80, 9, 3, 0.9f, 0.95f);
    const float angles[] = {-45, -20, 5, 30, 55, 80, 105, 130, 155, 180};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(angles[i]);
        const GaugePoint outer = PolarPoint(100, 100, 80, angles[i]);
        EXPECT_EQ(canvas.GetPixel(outer.X, outer.Y), Black);
        // Short ticks end at 76 (left out), long ones at 72.
        EXPECT_TRUE(BlackNear(canvas, PolarPoint(100, 100, 77, angles[i])));
        EXPECT_EQ(BlackNear(canvas, PolarPoint(100, 100, 74, angles[i])), i % 3 == 0);
        EXPECT_FALSE(BlackNear(canvas, PolarPoint(100, 100, 71, angles[i])));
        // Nothing half way to the next tick.
        EXPECT_FALSE(BlackNear(canvas, PolarPoint(100, 100, 78, angles[i] + 12.5f)));
    }
}

TEST(ArcScale, NumbersOnEveryThirdTickCentredOnTheirPoints) {
    Canvas drawn(242, 196);
    drawn.SetFont({"Arial", 11, Black, false});
    DrawArcScaleLabels(drawn, 121, 98, -45, 180, 92, 9, 3, 0, 9000, 0.75f);

    Canvas expected(242, 196);
    expected.SetFont({"Arial", 11, Black, false});
    const std::pair<float, const char*> labels[] = {
        {-45, "0"}, {30, "3000"}, {105, "6000"}, {180, "9000"}};
    for (const auto& [angle, text] : labels) {
        const GaugePoint p = PolarPoint(121, 98, 69, angle);
        const std::string t(text);
        expected.TextOut(p.X - (expected.TextWidth(t) >> 1), p.Y - (expected.TextHeight(t) >> 1),
                         t);
    }
    EXPECT_EQ(drawn.Image(), expected.Image())
        << drawtest::FirstDifference(drawn.Image(), expected.Image());
}

TEST(Scales, LeaveThePenBrushAndFontAsTheyWere) {
    Canvas canvas(100, 100);
    canvas.SetPen(Rgb(1, 2, 3), 2);
    canvas.SetBrush(Rgb(4, 5, 6));
    canvas.SetFont({"Arial", 11, Rgb(7, 8, 9), true});
    DrawHScale(canvas, 50, 0, 90, 3, 1, 4, 2);
    DrawArcScale(canvas, 50, 50, 0, 90, 40, 3, 1, 0.9f, 0.95f);
    DrawArcScaleLabels(canvas, 50, 50, 0, 90, 40, 3, 1, 0, 3, 0.75f);
    DrawVScaleLabels(canvas, 10, 90, 10, 3, 1, 0, 3, 3);
    EXPECT_EQ(canvas.Pen().Color, Rgb(1, 2, 3));
    EXPECT_EQ(canvas.Pen().Width, 2);
    EXPECT_EQ(canvas.Brush(), Rgb(4, 5, 6));
    EXPECT_EQ(canvas.Font().Color, Rgb(7, 8, 9));
    EXPECT_TRUE(canvas.Font().Bold);
}

TEST(Scales, ZeroDivisionsDrawNothing) {
    Canvas canvas(50, 50);
    canvas.SetPen(Black, 1);
    DrawHScale(canvas, 10, 0, 40, 0, 1, 4, 2);
    DrawVScale(canvas, 10, 0, 40, 5, 0, 4, 2);
    DrawArcScale(canvas, 25, 25, 0, 90, 20, 0, 1, 0.9f, 0.95f);
    DrawHScaleLabels(canvas, 10, 0, 40, 4, 0, 0, 4, 2);
    EXPECT_EQ(CountPixels(canvas, White), 2500);
}

} // namespace
} // namespace vx30
