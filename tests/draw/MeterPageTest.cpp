#include "DrawTestSupport.h"

#include "draw/MeterPage.h"
#include "gauges/GaugeGeometry.h"
#include "gauges/ReadoutText.h"
#include "session/ProgramState.h"
#include "views/MeterGaugeTable.h"

#include <memory>
#include <type_traits>

namespace vx30 {
namespace {

using namespace drawtest;
using GaugeColours::Blue;
using GaugeColours::Navy;
using GaugeColours::Red;

const QRgb Marker = Rgb(1, 2, 3); // a colour no gauge draws

// A page set up and reset as at start, and the program state it is fed from.
class Meter : public ::testing::Test {
protected:
    Meter() {
        SetupMeterPage(*page, &icons);
        ResetMeterPage(*page);
    }

    MeterRefreshResult Refresh() { return RefreshMeterPage(*page, state, &icons); }

    // The read-out text a gauge shows for its last value.
    template <class Gauge> static std::string Readout(const Gauge& g) {
        return ReadoutText(g.LastValue, g.Digits);
    }

    Canvas& Image(int gauge) { return page->GaugeImages[gauge - 1]; }

    GaugeImageList icons = SolidIcons();
    std::unique_ptr<MeterPage> page = std::make_unique<MeterPage>();
    ProgramState state;
};

TEST_F(Meter, EveryImageHasThePagesSizeAndItsGaugeNumber) {
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        EXPECT_EQ(Image(n).Width(), MeterGaugePlaces[n - 1].Width) << n;
        EXPECT_EQ(Image(n).Height(), MeterGaugePlaces[n - 1].Height) << n;
    }
    EXPECT_EQ(page->ADTCImage.Width(), 490);
    EXPECT_EQ(page->ADTCImage.Height(), 82);
    EXPECT_EQ(page->Gauge01.Image, &Image(1));
    EXPECT_EQ(page->Gauge16.Image, &Image(16));
    EXPECT_EQ(page->Gauge09.Id, 9);
    EXPECT_EQ(page->Gauge09.IconIndex, 13); // accelerator pedal
    EXPECT_EQ(page->Gauge14.IconIndex, 5);  // distance sign marked TOTAL
    EXPECT_EQ(page->AdtcMsgBox.BoxImage, &page->ADTCImage);
}

TEST_F(Meter, RangesUnitsAndDigitsOfThePage) {
    struct Case {
        int Gauge;
        int Min, Max, Divisions, Every, Digits;
        std::string Unit;
    };
    const MeterPage& p = *page;
    auto ranged = [](int n, const auto& g) {
        return Case{n, g.MinValue, g.MaxValue, g.Divisions, g.MajorEvery, g.Digits, g.UnitText};
    };
    auto digital = [](int n, const TGauge_Digital& g) {
        return Case{n, 0, 0, 0, 0, g.Digits, g.UnitText};
    };
    const Case actual[] = {
        ranged(1, p.Gauge01),   ranged(2, p.Gauge02),   ranged(3, p.Gauge03),
        ranged(4, p.Gauge04),   ranged(5, p.Gauge05),   ranged(6, p.Gauge06),
        ranged(7, p.Gauge07),   ranged(8, p.Gauge08),   ranged(9, p.Gauge09),
        digital(10, p.Gauge10), digital(11, p.Gauge11), ranged(12, p.Gauge12),
        digital(13, p.Gauge13), digital(14, p.Gauge14), ranged(15, p.Gauge15),
        digital(16, p.Gauge16),
    };
    const Case expected[] = {
        {1, 0, 9000, 9, 3, -1, "RPM"}, {2, 0, 120, 8, 2, 0, "℃"},
        {3, 6, 30, 10, 2, -1, "Vdc"},  {4, 6, 30, 10, 2, -1, "Vdc"},
        {5, 0, 500, 10, 2, 0, "kPa"},  {6, 0, 1000, 10, 2, 0, "kPa"},
        {7, 0, 200, 10, 2, 0, "℃"},    {8, 0, 125, 10, 2, 0, "%"},
        {9, 0, 100, 10, 2, 0, "%"},    {10, 0, 0, 0, 0, -1, "L/H"},
        {11, 0, 0, 0, 0, -1, "Hours"}, {12, 0, 200, 10, 2, 0, "KM/H"},
        {13, 0, 0, 0, 0, -1, "KM"},    {14, 0, 0, 0, 0, -1, "KM"},
        {15, 0, 100, 10, 2, -1, "%"},  {16, 0, 0, 0, 0, 0, "KM"},
    };
    for (int i = 0; i < MeterGaugeCount; ++i) {
        const Case& a = actual[i];
        const Case& e = expected[i];
        SCOPED_TRACE("gauge " + std::to_string(e.Gauge));
        EXPECT_EQ(a.Min, e.Min);
        EXPECT_EQ(a.Max, e.Max);
        EXPECT_EQ(a.Divisions, e.Divisions);
        EXPECT_EQ(a.Every, e.Every);
        EXPECT_EQ(a.Digits, e.Digits);
        EXPECT_EQ(a.Unit, e.Unit);
    }
    EXPECT_EQ(p.Gauge01.StartAngle, -45); // the kinds: 225, 120, 90, 270 and fuel
    EXPECT_EQ(p.Gauge03.StartAngle, 30);
    EXPECT_EQ(p.Gauge09.EndAngle, 90);
    EXPECT_EQ(p.Gauge12.EndAngle, 225);
    EXPECT_EQ(p.Gauge15.StartAngle, 45);
}

// The web page draws its gauges from the plain table; the drawn page must
// be set up from the very same numbers, kinds and angles.
template <class Gauge> constexpr MeterGaugeKind KindOfRecord();
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_270>() {
    return MeterGaugeKind::Dial270;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_225>() {
    return MeterGaugeKind::Dial225;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_120>() {
    return MeterGaugeKind::Dial120;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_90>() {
    return MeterGaugeKind::Dial90;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_Fuel>() {
    return MeterGaugeKind::Fuel;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_Temperature>() {
    return MeterGaugeKind::Temperature;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_HorBar>() {
    return MeterGaugeKind::HorizontalBar;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_VerBar>() {
    return MeterGaugeKind::VerticalBar;
}
template <> constexpr MeterGaugeKind KindOfRecord<TGauge_Digital>() {
    return MeterGaugeKind::Digital;
}

template <class Gauge> void ExpectFromTable(const Gauge& g, int number) {
    SCOPED_TRACE("gauge " + std::to_string(number));
    const MeterGaugeScale& s = MeterGaugeScales[number - 1];
    EXPECT_EQ(KindOfRecord<Gauge>(), s.Kind);
    EXPECT_EQ(g.Digits, s.Digits);
    EXPECT_EQ(g.UnitText, s.UnitText);
    EXPECT_EQ(g.BackColor, Rgb(s.Background >> 16, s.Background >> 8 & 0xFF, s.Background & 0xFF));
    if constexpr (!std::is_same_v<Gauge, TGauge_Digital>) {
        EXPECT_EQ(g.MinValue, s.MinValue);
        EXPECT_EQ(g.MaxValue, s.MaxValue);
        EXPECT_EQ(g.Divisions, s.Divisions);
        EXPECT_EQ(g.MajorEvery, s.MajorEvery);
    }
    if constexpr (std::is_same_v<Gauge, TGauge_270> || std::is_same_v<Gauge, TGauge_225> ||
                  std::is_same_v<Gauge, TGauge_120> || std::is_same_v<Gauge, TGauge_90> ||
                  std::is_same_v<Gauge, TGauge_Fuel>) {
        EXPECT_EQ(g.StartAngle, DialSweepOf(s.Kind).StartAngle);
        EXPECT_EQ(g.EndAngle, DialSweepOf(s.Kind).EndAngle);
    }
}

TEST_F(Meter, EveryGaugeIsSetUpFromThePlainTable) {
    const MeterPage& p = *page;
    ExpectFromTable(p.Gauge01, 1);
    ExpectFromTable(p.Gauge02, 2);
    ExpectFromTable(p.Gauge03, 3);
    ExpectFromTable(p.Gauge04, 4);
    ExpectFromTable(p.Gauge05, 5);
    ExpectFromTable(p.Gauge06, 6);
    ExpectFromTable(p.Gauge07, 7);
    ExpectFromTable(p.Gauge08, 8);
    ExpectFromTable(p.Gauge09, 9);
    ExpectFromTable(p.Gauge10, 10);
    ExpectFromTable(p.Gauge11, 11);
    ExpectFromTable(p.Gauge12, 12);
    ExpectFromTable(p.Gauge13, 13);
    ExpectFromTable(p.Gauge14, 14);
    ExpectFromTable(p.Gauge15, 15);
    ExpectFromTable(p.Gauge16, 16);
}

TEST_F(Meter, FacesAreDrawnInThePagesColours) {
    const QRgb white = GaugeColours::White, yellow = GaugeColours::LightYellow;
    const QRgb cream = GaugeColours::Cream, green = GaugeColours::MoneyGreen;
    const QRgb background[MeterGaugeCount] = {white,  yellow, white, white, white, white,
                                              yellow, yellow, white, cream, green, white,
                                              cream,  green,  white, cream};
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        // Just inside the two-pixel border, half way down the left side.
        EXPECT_EQ(Image(n).GetPixel(2, Image(n).Height() / 2), background[n - 1]) << n;
        EXPECT_EQ(Image(n).GetPixel(0, 0), Navy) << n;
    }
    // The icons of the face: gauge 1 shows item icon 1 at its top left.
    EXPECT_EQ(Image(1).GetPixel(10, 10), IconColour(1));
    // The box starts idle.
    EXPECT_EQ(page->ADTCImage.GetPixel(300, 40), Rgb(255, 255, 255));
    EXPECT_EQ(page->ADTCImage.GetPixel(10, 10), IconColour(AdtcSignImage));
}

TEST_F(Meter, AtStartEveryGaugeShowsZeroAndTheBatteryDialsRestAtThirtyDegrees) {
    const MeterPage& p = *page;
    const float last[] = {
        p.Gauge01.LastValue, p.Gauge02.LastValue, p.Gauge03.LastValue, p.Gauge04.LastValue,
        p.Gauge05.LastValue, p.Gauge06.LastValue, p.Gauge07.LastValue, p.Gauge08.LastValue,
        p.Gauge09.LastValue, p.Gauge10.LastValue, p.Gauge11.LastValue, p.Gauge12.LastValue,
        p.Gauge13.LastValue, p.Gauge14.LastValue, p.Gauge15.LastValue, p.Gauge16.LastValue};
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        EXPECT_EQ(last[n - 1], 0.0f) << n;
    }
    for (int n : {3, 4}) {
        SCOPED_TRACE(n);
        const GaugePoint needle = PolarPoint(129, 135, 100, 30);
        EXPECT_TRUE(ColourNear(Image(n), needle.X, needle.Y, Navy));
        const GaugePoint elsewhere = PolarPoint(129, 135, 100, 60);
        EXPECT_FALSE(ColourNear(Image(n), elsewhere.X, elsewhere.Y, Navy));
    }
    EXPECT_EQ(Readout(p.Gauge03), "0");
    // Blue read-outs on every face.
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        EXPECT_GT(CountPixels(Image(n), Blue), 0) << n;
    }
}

TEST_F(Meter, EngineSpeedNeedleAtItsAngle) {
    struct Case {
        uint16_t Raw;
        float Rpm;
        float Angle; // 90 is straight up
    };
    const Case cases[] = {{36000, 4500, 67.5f}, {12000, 1500, -7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Raw);
        state.J1939WordItems[15].value = c.Raw;
        ASSERT_TRUE(Refresh().Drawn);
        EXPECT_EQ(page->Gauge01.LastValue, c.Rpm);
        for (const float radius : {30.0f, 50.0f, 80.0f}) {
            const GaugePoint on = PolarPoint(121, 98, radius, c.Angle);
            EXPECT_TRUE(ColourNear(Image(1), on.X, on.Y, Navy)) << radius;
            const GaugePoint off = PolarPoint(121, 98, radius, c.Angle + 15);
            EXPECT_FALSE(ColourNear(Image(1), off.X, off.Y, Navy)) << radius;
        }
    }
}

TEST_F(Meter, VehicleSpeedHundredPointsStraightUp) {
    state.J1939WordItems[0].value = 25600;
    Refresh();
    EXPECT_EQ(page->Gauge12.LastValue, 100.0f);
    for (int y = 98 - 80; y < 98 - 14; ++y) {
        ASSERT_EQ(Image(12).GetPixel(121, y), Navy) << y;
    }
}

TEST_F(Meter, CoolantNotAvailableReadsTwoHundredFifteenWithTheColumnAtTheTop) {
    state.J1939ByteItems[17].value = 255;
    Refresh();
    const TGauge_Temperature& g = page->Gauge02;
    EXPECT_EQ(g.LastValue, 215.0f);
    EXPECT_EQ(Readout(g), "215");
    EXPECT_EQ(g.Column.Top, g.ScaleTop);
    EXPECT_EQ(Image(2).GetPixel(g.Column.Left, g.ScaleTop), Red);
    EXPECT_EQ(Image(2).GetPixel(g.Column.Right - 1, g.ScaleTop), Red);
}

TEST_F(Meter, FuelLevelHalfFillsTheBandToNinetyDegrees) {
    state.J1939ByteItems[7].value = 125;
    Refresh();
    EXPECT_EQ(page->Gauge15.LastValue, 50.0f);
    EXPECT_EQ(Readout(page->Gauge15), "50");
    // The band lies between 0.85 r and r (r = 121) around (121, 127).
    const GaugePoint filled = PolarPoint(121, 127, 112, 70);
    const GaugePoint empty = PolarPoint(121, 127, 112, 110);
    EXPECT_EQ(Image(15).GetPixel(filled.X, filled.Y), Blue);
    EXPECT_EQ(Image(15).GetPixel(empty.X, empty.Y), GaugeColours::White);
}

TEST_F(Meter, DigitalReadOutsRoundToTheirDigits) {
    state.J1939DWordItems[3].value = 12345; // 617.25 h
    state.J1939DWordItems[1].value = 1001;  // 125.125 km
    state.EstimatedRange = 362.76;
    Refresh();
    EXPECT_EQ(Readout(page->Gauge11), "617.2"); // the tie goes to the even tenth
    EXPECT_EQ(Readout(page->Gauge13), "125.1");
    EXPECT_EQ(Readout(page->Gauge16), "363");
}

// Marks every image; a gauge that redraws restores its face over the mark.
class MeterMarks : public Meter {
protected:
    void MarkAll() {
        for (Canvas& image : page->GaugeImages) {
            image.SetPixel(1, 1, Marker);
        }
        page->ADTCImage.SetPixel(1, 1, Marker);
    }
    bool Marked(const Canvas& image) const { return image.GetPixel(1, 1) == Marker; }
};

TEST_F(MeterMarks, RefreshWithoutChangeDrawsNothing) {
    state.J1939WordItems[15].value = 12000;
    state.J1939ByteItems[10].value = 100;
    Refresh();
    MarkAll();
    const MeterRefreshResult again = Refresh();
    EXPECT_TRUE(again.Drawn);
    EXPECT_EQ(again.Cursor, AdtcCursor::Unchanged);
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        EXPECT_TRUE(Marked(Image(n))) << n;
    }
    EXPECT_TRUE(Marked(page->ADTCImage));
}

TEST_F(MeterMarks, OnlyTheGaugeWhoseValueChangedRedraws) {
    Refresh();
    MarkAll();
    state.J1939ByteItems[5].value = 45; // engine load, gauge 8
    Refresh();
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        EXPECT_EQ(Marked(Image(n)), n != 8) << n;
    }
    EXPECT_EQ(page->Gauge08.LastValue, 45.0f);
}

TEST_F(MeterMarks, AlertFromThreeToZeroRedrawsTheBoxEachTimeThenIdleOnce) {
    state.ParameterList[21] = {1, 1};
    state.AdtcList[0] = {1, {0x10, 4, 1, 110, 200}};
    state.ParameterList[28] = {1, 3};
    EXPECT_EQ(Refresh().Cursor, AdtcCursor::HandPoint);
    EXPECT_TRUE(page->AdtcBoxShown);
    EXPECT_EQ(page->ADTCImage.GetPixel(300, 78), Rgb(255, 0, 0));
    EXPECT_EQ(page->AdtcStringInfo.RedLamp, 1);
    EXPECT_EQ(Describe(BoxOfColour(page->ADTCImage, IconColour(21))), "(426, 4, 450, 28)");

    MarkAll();
    EXPECT_EQ(Refresh().Cursor, AdtcCursor::HandPoint);
    EXPECT_FALSE(Marked(page->ADTCImage));
    EXPECT_TRUE(Marked(Image(1))); // the gauges did not change

    state.ParameterList[28] = {1, 0};
    EXPECT_EQ(Refresh().Cursor, AdtcCursor::Default);
    EXPECT_FALSE(page->AdtcBoxShown);
    EXPECT_EQ(page->ADTCImage.GetPixel(300, 78), Rgb(255, 255, 255));

    MarkAll();
    EXPECT_EQ(Refresh().Cursor, AdtcCursor::Unchanged);
    EXPECT_TRUE(Marked(page->ADTCImage));
}

TEST(MeterBeforeSetup, NothingIsFedOrDrawn) {
    auto page = std::make_unique<MeterPage>();
    ProgramState state;
    state.J1939WordItems[15].value = 8000;
    state.ParameterList[28] = {1, 1};
    const QImage before = page->GaugeImages[0].Image().copy();
    EXPECT_FALSE(ResetMeterPage(*page));
    const MeterRefreshResult result = RefreshMeterPage(*page, state, nullptr);
    EXPECT_FALSE(result.Drawn);
    EXPECT_EQ(result.Cursor, AdtcCursor::Unchanged);
    EXPECT_FALSE(page->AdtcBoxShown);
    EXPECT_EQ(page->GaugeImages[0].Image(), before);
    EXPECT_EQ(page->Gauge01.LastValue, -1.0f);
}

TEST_F(Meter, ComposedPagePutsEachImageAtItsPlaceOnMoneyGreen) {
    state.J1939WordItems[15].value = 12000;
    state.ParameterList[28] = {1, 2};
    Refresh();
    const QImage composed = ComposeMeterPage(*page);
    ASSERT_EQ(composed.size(), QSize(1010, 610));
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        const MeterImagePlace& at = MeterGaugePlaces[n - 1];
        EXPECT_EQ(composed.copy(at.X, at.Y, at.Width, at.Height), Image(n).Image()) << n;
    }
    EXPECT_EQ(composed.copy(3, 3, 490, 82), page->ADTCImage.Image());
    // The gaps between the images show the background.
    for (const CanvasPoint p : {CanvasPoint{0, 0},
                                {1009, 609},
                                {248, 300},
                                {496, 50},
                                {761, 300},
                                {120, 88},
                                {1008, 608}}) {
        EXPECT_EQ(composed.pixel(p.X, p.Y), MeterPageBackground) << p.X << "," << p.Y;
    }
}

} // namespace
} // namespace vx30
