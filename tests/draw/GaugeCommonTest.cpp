/*
 * Runs one set of checks over all nine gauge kinds as a typed test suite. Kind<T> supplies each
 * kind's size, icon position, unit-text corner, read-out font and placement, and its Init call, so
 * each test body is written once. Gauges are drawn through GaugeOnCanvas or through Init and
 * DrawGaugeFace, and then driven with SetGaugeValue. The tests cover the kept face and LastValue,
 * the border, background, icon and unit text, the read-out's text and place, and robustness
 * against odd sizes and values.
 */
#include "DrawTestSupport.h"
#include "GaugeKinds.h"

#include <cmath>
#include <limits>

namespace vx30 {
namespace {

using namespace drawtest;

// What every gauge kind does alike: the border, icon, unit text, the kept
// face, the LastValue test and the read-out.
template <class Gauge> class EveryGauge : public testing::Test {};

using AllKinds = testing::Types<TGauge_270, TGauge_225, TGauge_120, TGauge_90, TGauge_Temperature,
                                TGauge_HorBar, TGauge_VerBar, TGauge_Fuel, TGauge_Digital>;
TYPED_TEST_SUITE(EveryGauge, AllKinds);

// Magenta does not occur on any face, so it shows whether a redraw painted over a pixel.
constexpr QRgb Marker = Rgb(255, 0, 255);

TYPED_TEST(EveryGauge, SameValueTwiceDrawsNothingButRepaints) {
    GaugeOnCanvas<TypeParam> t;
    // A repeated value returns true and repaints, but does not draw: the marker survives. A new
    // value redraws from the face, removing it.
    ASSERT_TRUE(SetGaugeValue(t.gauge, 42.0f));
    const int repaints = t.canvas.RepaintCount();
    // A redraw would restore the face over this pixel.
    t.canvas.SetPixel(3, Kind<TypeParam>::Height / 2, Marker);
    EXPECT_TRUE(SetGaugeValue(t.gauge, 42.0f));
    EXPECT_EQ(t.canvas.GetPixel(3, Kind<TypeParam>::Height / 2), Marker);
    EXPECT_EQ(t.canvas.RepaintCount(), repaints + 1);

    EXPECT_TRUE(SetGaugeValue(t.gauge, 43.0f));
    EXPECT_NE(t.canvas.GetPixel(3, Kind<TypeParam>::Height / 2), Marker);
    EXPECT_EQ(t.gauge.LastValue, 43.0f);
}

// The default GaugeOnCanvas shows the bare face, and -1 leaves it untouched while still being
// stored as LastValue.
TYPED_TEST(EveryGauge, FirstValueOfMinusOneLeavesTheBareFace) {
    GaugeOnCanvas<TypeParam> t;
    ASSERT_FALSE(t.gauge.Face.isNull());
    EXPECT_EQ(t.canvas.Image(), t.gauge.Face);
    const int repaints = t.canvas.RepaintCount();
    EXPECT_TRUE(SetGaugeValue(t.gauge, -1.0f));
    EXPECT_EQ(t.canvas.Image(), t.gauge.Face);
    EXPECT_EQ(t.gauge.LastValue, -1.0f);
    EXPECT_EQ(t.canvas.RepaintCount(), repaints + 1);
}

// Going back to 12.5 must reproduce the first picture exactly, which shows every value is drawn on
// a fresh copy of the face with nothing left from 88.
TYPED_TEST(EveryGauge, EachValueIsDrawnOnAFreshFace) {
    GaugeOnCanvas<TypeParam> t(-1);
    SetGaugeValue(t.gauge, 12.5f);
    const QImage first = t.canvas.Image();
    EXPECT_NE(first, t.gauge.Face);
    SetGaugeValue(t.gauge, 88.0f);
    EXPECT_NE(t.canvas.Image(), first);
    SetGaugeValue(t.gauge, 12.5f);
    EXPECT_EQ(t.canvas.Image(), first) << FirstDifference(t.canvas.Image(), first);
}

// A gauge never initialised refuses both calls. One initialised but with no face drawn refuses
// SetGaugeValue, leaves the white canvas untouched and keeps LastValue at -1.
TYPED_TEST(EveryGauge, NothingIsDrawnBeforeInitAndFace) {
    TypeParam bare;
    EXPECT_FALSE(DrawGaugeFace(bare));
    EXPECT_FALSE(SetGaugeValue(bare, 5.0f));

    Canvas canvas(Kind<TypeParam>::Width, Kind<TypeParam>::Height);
    TypeParam noFace;
    Kind<TypeParam>::Init(noFace, canvas, 1, 0, "");
    EXPECT_FALSE(SetGaugeValue(noFace, 5.0f));
    EXPECT_EQ(CountPixels(canvas, Rgb(255, 255, 255)), canvas.Width() * canvas.Height());
    EXPECT_EQ(noFace.LastValue, -1.0f);
}

TYPED_TEST(EveryGauge, NavyBorderTwoPixelsWideAroundTheBackground) {
    GaugeOnCanvas<TypeParam> t;
    const int w = Kind<TypeParam>::Width, h = Kind<TypeParam>::Height;
    // Insets 0 and 1 are navy on all four sides, and inset 2 already shows the background.
    for (const int inset : {0, 1}) {
        EXPECT_EQ(t.canvas.GetPixel(inset, h / 2), GaugeColours::Navy);
        EXPECT_EQ(t.canvas.GetPixel(w - 1 - inset, h / 2), GaugeColours::Navy);
        EXPECT_EQ(t.canvas.GetPixel(w / 2, inset), GaugeColours::Navy);
        EXPECT_EQ(t.canvas.GetPixel(w / 2, h - 1 - inset), GaugeColours::Navy);
    }
    EXPECT_EQ(t.canvas.GetPixel(2, h / 2), t.gauge.BackColor);
}

// BackColor changed between Init and DrawGaugeFace is the colour the face is filled with.
TYPED_TEST(EveryGauge, BackgroundSetAfterInitColoursTheFace) {
    Canvas canvas(Kind<TypeParam>::Width, Kind<TypeParam>::Height);
    TypeParam gauge;
    Kind<TypeParam>::Init(gauge, canvas, 1, 0, "");
    gauge.BackColor = GaugeColours::MoneyGreen;
    DrawGaugeFace(gauge);
    EXPECT_EQ(canvas.GetPixel(2, Kind<TypeParam>::Height / 2), GaugeColours::MoneyGreen);
    EXPECT_EQ(canvas.GetPixel(Kind<TypeParam>::Width - 3, 2), GaugeColours::MoneyGreen);
}

TYPED_TEST(EveryGauge, IconOfTheGaugeNumberAtTheKindsPlace) {
    const GaugeImageList icons = SolidIcons();
    const int x = Kind<TypeParam>::IconX, y = Kind<TypeParam>::IconY;
    // Gauge 2 shows picture 18; 0 counts as 1 (picture 1), 20 as 16 (picture 16).
    const std::pair<uint8_t, int> cases[] = {{2, 18}, {0, 1}, {20, 16}, {10, 3}};
    // Each icon is a 24x24 square: both corners must carry the picture's colour, and the pixels
    // just left of, right of and below it must not.
    for (const auto& [id, picture] : cases) {
        SCOPED_TRACE(int(id));
        GaugeOnCanvas<TypeParam> t(0, "", id, &icons);
        EXPECT_EQ(t.gauge.IconIndex, picture);
        const QRgb colour = IconColour(picture);
        EXPECT_EQ(t.canvas.GetPixel(x, y), colour);
        EXPECT_EQ(t.canvas.GetPixel(x + 23, y + 23), colour);
        EXPECT_NE(t.canvas.GetPixel(x - 1, y), colour);
        EXPECT_NE(t.canvas.GetPixel(x + 24, y + 23), colour);
        EXPECT_NE(t.canvas.GetPixel(x + 23, y + 24), colour);
    }

    // Without an image list, or one too short, there is no icon.
    const GaugeImageList shortList(3, icons[0]);
    GaugeOnCanvas<TypeParam> none(0, "", 2, nullptr);
    GaugeOnCanvas<TypeParam> tooShort(0, "", 2, &shortList);
    EXPECT_EQ(none.canvas.Image(), tooShort.canvas.Image());
    EXPECT_EQ(CountPixels(none.canvas, IconColour(0)), 0);
}

TYPED_TEST(EveryGauge, UnitTextInItsCorner) {
    GaugeOnCanvas<TypeParam> without(0, "");
    GaugeOnCanvas<TypeParam> with(0, "KM/H");
    Canvas measure(10, 10);
    measure.SetFont({"Arial", 14, GaugeColours::Navy, false});
    const int w = measure.TextWidth(std::string("KM/H"));
    const int h = measure.TextHeight(std::string("KM/H"));
    const int right = Kind<TypeParam>::Width, bottom = Kind<TypeParam>::Height;
    // The unit text sits 4 pixels in from the bottom and from the left or right edge, as the kind
    // says.
    const int left = Kind<TypeParam>::UnitBottomLeft ? 4 : right - 4 - w;
    const CanvasRect cell{left, bottom - 4 - h, left + w, bottom - 4};
    // Diffing the faces with and without the unit text isolates its ink; its box must fit in the
    // cell and span over three quarters of its width.
    const CanvasRect changed = ChangedBox(without.canvas.Image(), with.canvas.Image());
    EXPECT_TRUE(Within(changed, cell)) << Describe(changed) << " not in " << Describe(cell);
    // The ink reaches across most of the cell.
    EXPECT_GT(changed.Right - changed.Left, w * 3 / 4);
    EXPECT_GT(CountPixels(with.canvas, GaugeColours::Navy, cell), 20);
}

// The read-out drawn in its place: the cell matches the text drawn by hand
// on the face at the expected corner, in blue bold on the background.
template <class Gauge> void ExpectReadout(float value, int16_t digits, const std::string& text) {
    SCOPED_TRACE(text);
    GaugeOnCanvas<Gauge> t(digits);
    SetGaugeValue(t.gauge, value);

    Canvas expected(t.gauge.Face);
    expected.SetBrush(t.gauge.BackColor);
    expected.SetFont({"Arial", Kind<Gauge>::ValueFont, GaugeColours::Blue, true});
    const int w = expected.TextWidth(text), h = expected.TextHeight(text);
    // Readout turns the measured text size into the cell's top-left corner for this kind.
    const CanvasPoint at = Kind<Gauge>::Readout(w, h);
    expected.TextOut(at.X, at.Y, text);
    const CanvasRect cell{at.X, at.Y, at.X + w, at.Y + h};
    EXPECT_TRUE(SameInside(t.canvas.Image(), expected.Image(), cell))
        << "read-out cell " << Describe(cell);
    EXPECT_GT(CountPixels(t.canvas, GaugeColours::Blue, cell), 10);
}

TYPED_TEST(EveryGauge, ReadoutShowsTheRoundedValueItselfAtItsPlace) {
    // With -1 digits one decimal is shown and 13.0 drops its trailing zero; with 0 digits the
    // value is rounded to a whole number.
    ExpectReadout<TypeParam>(617.25f, -1, "617.2");
    ExpectReadout<TypeParam>(67.6f, 0, "68");
    ExpectReadout<TypeParam>(-3.25f, -1, "-3.2");
    ExpectReadout<TypeParam>(9500.0f, 0, "9500");
    ExpectReadout<TypeParam>(13.0f, -1, "13");
}

TYPED_TEST(EveryGauge, OddSizesAndValuesDoNotBreakIt) {
    const float values[] = {0.0f,
                            50.0f,
                            -32768.0f,
                            1e30f,
                            -1e30f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // Sizes go from a single pixel to a tall narrow strip, far from every kind's normal size.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 3}, {12, 8}, {40, 30}, {30, 300}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Canvas canvas(width, height);
        TypeParam gauge;
        Kind<TypeParam>::Init(gauge, canvas, 1, -1, "%");
        EXPECT_TRUE(DrawGaugeFace(gauge));
        for (const float value : values) {
            // Extreme, infinite and NaN values must each still be accepted, and the canvas must
            // keep its size.
            EXPECT_TRUE(SetGaugeValue(gauge, value));
        }
        EXPECT_EQ(canvas.Width(), width);
        EXPECT_EQ(canvas.Height(), height);
    }
}

} // namespace
} // namespace vx30
