/*
 * Checks the fuel gauge and the digital read-out gauge by drawing them on their default surfaces
 * and probing pixels. Each test builds a gauge through GaugeOnCanvas, optionally sets a value with
 * SetGaugeValue, then reads colours at fixed points or at PolarPoint positions around the fuel
 * dial's centre (121, 127). The fuel tests cover the geometry, the band outline, the E and F
 * marks, and the blue fill for half, empty and over-full values. The digital tests compare the
 * whole image with a read-out drawn by hand, and check that a read-out wider than the image is
 * still drawn.
 */
#include "DrawTestSupport.h"
#include "GaugeKinds.h"

#include "gauges/GaugeGeometry.h"

namespace vx30 {
namespace {

using namespace drawtest;
using GaugeColours::Blue;
using GaugeColours::DarkGrey;
using GaugeColours::White;

// The radius is half the 242-pixel width, and the needle's inner end 42.35 equals 121 x 0.35.
TEST(FuelGauge, GeometryOn242x144) {
    GaugeOnCanvas<TGauge_Fuel> t;
    EXPECT_EQ(t.gauge.CenterX, 121);
    EXPECT_EQ(t.gauge.CenterY, 127);
    EXPECT_EQ(t.gauge.Radius, 121);
    EXPECT_FLOAT_EQ(t.gauge.NeedleOuter, 118);
    EXPECT_FLOAT_EQ(t.gauge.NeedleInner, 42.35f);
    EXPECT_EQ(t.gauge.StartAngle, 45);
    EXPECT_EQ(t.gauge.EndAngle, 135);
}

TEST(FuelGauge, BandOutlineFrom43To137Degrees) {
    GaugeOnCanvas<TGauge_Fuel> t;
    const Canvas& c = t.canvas;
    EXPECT_EQ(c.GetPixel(33, 44), DarkGrey);
    EXPECT_TRUE(ColourNear(c, 209, 44, DarkGrey));
    // The outline runs two degrees past each end of the 45..135 scale, on both the outer radius
    // 121 and the inner radius 102.85 (121 x 0.85).
    for (const float angle : {43.0f, 90.0f, 137.0f}) {
        SCOPED_TRACE(angle);
        for (const float radius : {121.0f, 102.85f}) {
            const GaugePoint p = PolarPoint(121, 127, radius, angle);
            EXPECT_TRUE(ColourNear(c, p.X, p.Y, DarkGrey)) << radius;
        }
    }
    // Nothing beyond the ends of the band.
    const GaugePoint outside = PolarPoint(121, 127, 110, 38);
    // 38 degrees at radius 110 lies halfway across the band and five degrees beyond its 43-degree
    // end.
    EXPECT_FALSE(ColourNear(c, outside.X, outside.Y, DarkGrey));
}

TEST(FuelGauge, EmptyAndFullMarksCentredOnTheirPoints) {
    GaugeOnCanvas<TGauge_Fuel> t;
    Canvas measure(10, 10);
    measure.SetFont({"Arial", 11, GaugeColours::Red, true});
    // Measuring with the same font as the gauge gives the cells' sizes; the gauge halves them with
    // a shift, so odd widths round down.
    const int ew = measure.TextWidth(std::string("E")), h = measure.TextHeight(std::string("E"));
    const int fw = measure.TextWidth(std::string("F"));
    // "E" in red around (61, 67), "F" in black around (181, 67).
    const CanvasRect e{61 - (ew >> 1), 67 - (h >> 1), 61 - (ew >> 1) + ew, 67 - (h >> 1) + h};
    const CanvasRect f{181 - (fw >> 1), 67 - (h >> 1), 181 - (fw >> 1) + fw, 67 - (h >> 1) + h};
    EXPECT_GT(CountPixels(t.canvas, GaugeColours::Red, e), 5);
    // Within on the box of every red pixel on the canvas proves no red is drawn outside the E
    // cell.
    EXPECT_TRUE(Within(BoxOfColour(t.canvas, GaugeColours::Red), e))
        << Describe(BoxOfColour(t.canvas, GaugeColours::Red));
    EXPECT_GT(CountPixels(t.canvas, GaugeColours::Black, f), 5);
    EXPECT_TRUE(Within(BoxOfColour(t.canvas, GaugeColours::Black), f))
        << Describe(BoxOfColour(t.canvas, GaugeColours::Black));
}

TEST(FuelGauge, HalfFullFillsTheBandFrom45To90Degrees) {
    GaugeOnCanvas<TGauge_Fuel> t(-1);
    // 125 x 0.4 is 50.
    SetGaugeValue(t.gauge, 125 * 0.4f);
    const Canvas& c = t.canvas;
    // Flooded from (78, 24), the middle of the filled part.
    EXPECT_EQ(c.GetPixel(78, 24), Blue);
    // The fill's outer and inner radii 117 and 106.85 sit inside the outline's 121 and 102.85, so
    // their midpoint 111.925 is clear of outline pixels.
    const float middle = (117.0f + 106.85f) * 0.5f;
    for (const float angle : {50.0f, 60.0f, 75.0f, 85.0f}) {
        const GaugePoint p = PolarPoint(121, 127, middle, angle);
        EXPECT_EQ(c.GetPixel(p.X, p.Y), Blue) << angle;
    }
    for (const float angle : {95.0f, 110.0f, 130.0f}) {
        const GaugePoint p = PolarPoint(121, 127, middle, angle);
        EXPECT_EQ(c.GetPixel(p.X, p.Y), White) << angle;
    }
    // The fill stays inside the band.
    const GaugePoint inside = PolarPoint(121, 127, 98, 60);
    // Radii 98 and 124 fall just inside and just outside the outline, where the fill must not
    // reach.
    EXPECT_EQ(c.GetPixel(inside.X, inside.Y), White);
    const GaugePoint outside = PolarPoint(121, 127, 124, 60);
    EXPECT_EQ(c.GetPixel(outside.X, outside.Y), White);
    // The needle at 90 degrees: straight up from 42.35 to 118 pixels.
    EXPECT_EQ(c.GetPixel(121, 127 - 100), GaugeColours::Navy);
}

TEST(FuelGauge, EmptyTankFillsNothingAndOverfullFillsTheWholeScale) {
    GaugeOnCanvas<TGauge_Fuel> empty;
    SetGaugeValue(empty.gauge, 0.0f);
    const float middle = (117.0f + 106.85f) * 0.5f;
    const GaugePoint p = PolarPoint(121, 127, middle, 60);
    EXPECT_EQ(empty.canvas.GetPixel(p.X, p.Y), White);
    // Only the outline along the start radius is blue.
    EXPECT_LT(CountPixels(empty.canvas, Blue, {0, 0, 242, 95}), 40);

    GaugeOnCanvas<TGauge_Fuel> full;
    // 140 lies beyond the end of the scale, so the fill is expected to cover the whole band up to
    // 135 degrees.
    SetGaugeValue(full.gauge, 140.0f);
    for (const float angle : {50.0f, 90.0f, 130.0f}) {
        const GaugePoint q = PolarPoint(121, 127, middle, angle);
        EXPECT_EQ(full.canvas.GetPixel(q.X, q.Y), Blue) << angle;
    }
}

TEST(DigitalGauge, ReadoutCentredOnTheFace) {
    GaugeOnCanvas<TGauge_Digital> t(-1);
    EXPECT_EQ(t.gauge.ValueX, 121);
    EXPECT_EQ(t.gauge.ValueY, 54);
    EXPECT_EQ(t.gauge.BackColor, GaugeColours::Cream);
    // Raw engine hours 12345 x 0.05 = 617.25: the even tenth.
    SetGaugeValue(t.gauge, static_cast<float>(12345 * 0.05));
    // The expected picture is the stored face with only the text drawn on it, so comparing whole
    // images proves the digital gauge adds nothing but the read-out.
    Canvas expected(t.gauge.Face);
    expected.SetBrush(GaugeColours::Cream);
    expected.SetFont({"Arial", 20, Blue, true});
    const std::string text = "617.2";
    expected.TextOut(121 - (expected.TextWidth(text) >> 1), 54 - (expected.TextHeight(text) >> 1),
                     text);
    EXPECT_EQ(t.canvas.Image(), expected.Image())
        << FirstDifference(t.canvas.Image(), expected.Image());
}

TEST(DigitalGauge, ALongReadoutIsDrawnAnywayClippedByTheImage) {
    Canvas canvas(100, 60);
    TGauge_Digital gauge;
    InitGauge(gauge, canvas, 13, 0, "KM");
    DrawGaugeFace(gauge);
    // As a float 123456789 is stored as 123456792, which is the text measured below.
    SetGaugeValue(gauge, 123456789.0f);
    // The cell is wider than the image: the read-out's background covers the
    // border on both sides, seen in its top row, above the digits' ink.
    Canvas measure(10, 10);
    measure.SetFont({"Arial", 20, Blue, true});
    // 30 is half the 60-pixel height; the read-out is centred on it, so this is its top row.
    const int top = 30 - (measure.TextHeight(std::string("123456792")) >> 1);
    EXPECT_EQ(canvas.GetPixel(0, top), GaugeColours::Cream);
    EXPECT_EQ(canvas.GetPixel(99, top), GaugeColours::Cream);
    // One row higher, column 0 is still the navy border, so the cream above is the read-out's own
    // background.
    EXPECT_EQ(canvas.GetPixel(0, top - 1), GaugeColours::Navy);
    EXPECT_GT(CountPixels(canvas, Blue), 50);
}

} // namespace
} // namespace vx30
