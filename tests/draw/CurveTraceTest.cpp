#include "CurveGraphFixture.h"
#include "DrawTestSupport.h"

#include "draw/CurveDrawing.h"
#include "history/CurvePlan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vx30 {
namespace {

using drawtest::CurveImageTest;
using drawtest::NearestEven;

constexpr int TenMinutes = 0;
constexpr int EightHours = 6;

std::vector<int32_t> Span(int32_t first, int32_t end) {
    std::vector<int32_t> columns;
    for (int32_t x = first; x < end; ++x) {
        columns.push_back(x);
    }
    return columns;
}

class CurveTrace : public CurveImageTest {
protected:
    void ClearRecord() { std::memset(record.get(), 0, sizeof *record); }

    // A constant raw value over the whole 10-minute window at 10:00, drawn.
    void DrawFlatTenMinutes(int item, uint32_t raw) {
        Layout(item, TenMinutes);
        ClearRecord();
        RecordRange(36000, 36600, raw);
        DrawAxes(graph, image, 600);
        DrawCurve(graph, image, 600, *record);
    }
};

// The flat line lands on the row of its engineering value and runs from the
// plot's first column up to the last point, whose own pixel a line leaves out.
TEST_F(CurveTrace, RecordedValuesLandOnTheRowsOfTheirEngineeringValues) {
    struct {
        int Item;
        uint32_t Raw;
        double Value;
    } const cases[] = {
        {1, 36000, 4500.0},   // engine speed, raw x 0.125
        {1, 65535, 8191.875}, // not available, still drawn below the 9000 top
        {2, 120, 80.0},       // coolant, raw - 40
        {3, 560, 28.0},       // keyswitch battery, raw x 0.05
        {4, 487, 24.35},      // battery
        {5, 61, 122.0},       // intake pressure, raw x 2
        {6, 101, 404.0},      // oil pressure, raw x 4
        {7, 77, 37.0},        // intake temperature, raw - 40
        {8, 1700, 85.0},      // fuel rate, raw x 0.05
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.Item) + ", raw " + std::to_string(c.Raw));
        DrawFlatTenMinutes(c.Item, c.Raw);
        const int32_t y = RowOf(c.Value);
        ASSERT_GT(y, graph.PlotTop + 1);
        EXPECT_EQ(RowsWithColour(CurveColour), std::vector<int32_t>{y});
        EXPECT_EQ(ColumnsOfColourInRow(y, CurveColour),
                  Span(graph.PlotLeft + 1, ColumnOfSecond(599)));
    }
}

TEST_F(CurveTrace, ScaleEndsMapToTheFrameRows) {
    enum Row { TopFrame, TopOfScale, BottomOfScale };
    struct {
        int Item;
        uint32_t Raw;
        Row Expected;
    } const cases[] = {
        {2, 255, TopFrame},    // 215 C is above the scale: along the top frame
        {7, 251, TopFrame},    // a J1939 error code is drawn as recorded
        {2, 250, TopOfScale},  // 210 C
        {6, 250, TopOfScale},  // 1000 kPa
        {3, 1200, TopOfScale}, // 60 V
        {2, 0, BottomOfScale}, // -40 C
        {1, 0, BottomOfScale}, // stopped engine
        {8, 0, BottomOfScale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.Item) + ", raw " + std::to_string(c.Raw));
        DrawFlatTenMinutes(c.Item, c.Raw);
        const int32_t y = c.Expected == TopFrame     ? graph.PlotTop
                          : c.Expected == TopOfScale ? graph.PlotTop + 1
                                                     : graph.PlotBottom - 1;
        EXPECT_EQ(ColumnsOfColourInRow(y, CurveColour),
                  Span(graph.PlotLeft + 1, ColumnOfSecond(599)));
        EXPECT_EQ(drawtest::CountPixels(image, CurveColour),
                  ColumnOfSecond(599) - graph.PlotLeft - 1);
    }
}

// Two one-second spikes in a row on the 10-minute window: with more columns
// than seconds, each second is a point of its own at its own column.
TEST_F(CurveTrace, TenMinutesOnTheWideImageShowEverySecond) {
    Layout(1, TenMinutes);
    ASSERT_GE(graph.PlotWidth, 600);
    ASSERT_FALSE(OnePointPerColumn(graph.PlotWidth, 600));
    RecordRange(36000, 36600, 4000 * 8);
    Record(36000 + 100, 7000 * 8);
    Record(36000 + 101, 1000 * 8);
    DrawAxes(graph, image, 600);
    DrawCurve(graph, image, 600, *record);

    // The peak and the trough are the two points' own pixels.
    EXPECT_EQ(RowsWithColour(CurveColour).front(), RowOf(7000));
    EXPECT_EQ(RowsWithColour(CurveColour).back(), RowOf(1000));
    EXPECT_EQ(ColumnsOfColourInRow(RowOf(7000), CurveColour),
              std::vector<int32_t>{ColumnOfSecond(100)});
    EXPECT_EQ(ColumnsOfColourInRow(RowOf(1000), CurveColour),
              std::vector<int32_t>{ColumnOfSecond(101)});
    EXPECT_GT(ColumnOfSecond(101), ColumnOfSecond(100));
}

// The 8-hour window has 28,800 seconds for fewer than 900 columns: column j
// shows second s0 + j x 28800 / width only, and a spike between two
// columns' seconds does not show.
TEST_F(CurveTrace, EightHoursTakeOnePointPerColumn) {
    Layout(1, EightHours);
    ASSERT_TRUE(OnePointPerColumn(graph.PlotWidth, 28800));
    const int32_t first = 8 * 3600;
    const std::vector<int32_t> columnSeconds = SecondsOfColumns(480);
    const int32_t shown = columnSeconds[10];
    const int32_t skipped = (columnSeconds[10] + columnSeconds[11]) / 2;
    ASSERT_GT(columnSeconds[11] - columnSeconds[10], 30);
    RecordRange(first, first + 28800, 1000 * 8);
    Record(shown, 6000 * 8);
    Record(skipped, 7000 * 8);
    DrawAxes(graph, image, 480);
    DrawCurve(graph, image, 480, *record);

    EXPECT_EQ(ColumnsOfColourInRow(RowOf(6000), CurveColour),
              std::vector<int32_t>{graph.PlotLeft + 1 + 10});
    EXPECT_TRUE(ColumnsOfColourInRow(RowOf(7000), CurveColour).empty());
    // One point per column: the flat line covers every column but the last
    // one and the shown spike's.
    EXPECT_EQ(ColumnsOfColourInRow(RowOf(1000), CurveColour).size(),
              static_cast<size_t>(graph.PlotWidth - 2));
}

// A narrower surface turns the 10-minute window to one point per column, and
// a second that no column shows goes undrawn.
TEST_F(CurveTrace, TenMinutesOnANarrowSurfaceTakeOnePointPerColumn) {
    image = Canvas(640, CurveImageHeight);
    image.SetFontName(CurveLabelFontName);
    Layout(1, TenMinutes);
    ASSERT_LT(graph.PlotWidth, 600);
    ASSERT_TRUE(OnePointPerColumn(graph.PlotWidth, 600));
    const std::vector<int32_t> columnSeconds = SecondsOfColumns(600);
    const std::set<int32_t> sampled(columnSeconds.begin(), columnSeconds.end());
    int32_t skipped = 36000;
    while (sampled.count(skipped) != 0) {
        ++skipped;
    }
    ASSERT_LT(skipped, 36000 + 100);
    const int32_t column = 5;
    const int32_t shown = columnSeconds[column];

    RecordRange(36000, 36600, 1000 * 8);
    Record(shown, 6000 * 8);
    Record(skipped, 7000 * 8);
    DrawAxes(graph, image, 600);
    DrawCurve(graph, image, 600, *record);
    EXPECT_EQ(ColumnsOfColourInRow(RowOf(6000), CurveColour),
              std::vector<int32_t>{graph.PlotLeft + 1 + column});
    EXPECT_TRUE(ColumnsOfColourInRow(RowOf(7000), CurveColour).empty());
}

// Seconds without a sample break the line; a sample with no recorded
// neighbour only moves the pen and leaves no mark.
TEST_F(CurveTrace, SecondsWithoutASampleBreakTheCurve) {
    Layout(2, TenMinutes);
    const int32_t first = 36000;
    RecordRange(first, first + 600, 120); // 80 C
    for (int32_t k = 200; k < 260; ++k) {
        record->Presence[first + k] = 0;
    }
    record->Presence[first + 399] = 0;
    Record(first + 400, 200); // 160 C, alone
    record->Presence[first + 401] = 0;
    DrawAxes(graph, image, 600);
    DrawCurve(graph, image, 600, *record);

    std::vector<int32_t> expected = Span(graph.PlotLeft + 1, ColumnOfSecond(199));
    for (int32_t x : Span(ColumnOfSecond(260), ColumnOfSecond(398))) {
        expected.push_back(x);
    }
    for (int32_t x : Span(ColumnOfSecond(402), ColumnOfSecond(599))) {
        expected.push_back(x);
    }
    EXPECT_EQ(ColumnsOfColourInRow(RowOf(80), CurveColour), expected);
    EXPECT_EQ(RowsWithColour(CurveColour), std::vector<int32_t>{RowOf(80)});
}

TEST_F(CurveTrace, AnEmptyRecordDrawsNothing) {
    Layout(1, 3);
    DrawAxes(graph, image, 0);
    const QImage axes = image.Image().copy();
    DrawCurve(graph, image, 0, *record);
    EXPECT_EQ(drawtest::FirstDifference(axes, image.Image()), "identical");
}

// The curve is drawn over what the plot shows: a second redraw with the same
// record changes nothing, one with other values adds to the first.
TEST_F(CurveTrace, RedrawingOverdrawsWithoutErasing) {
    DrawFlatTenMinutes(2, 120);
    const QImage once = image.Image().copy();
    DrawCurve(graph, image, 600, *record);
    EXPECT_EQ(drawtest::FirstDifference(once, image.Image()), "identical");

    RecordRange(36000, 36600, 140); // 100 C
    DrawCurve(graph, image, 600, *record);
    const std::vector<int32_t> expected{RowOf(100), RowOf(80)}; // top down
    EXPECT_EQ(RowsWithColour(CurveColour), expected);
}

TEST_F(CurveTrace, TheWindowThatEndsTheDayDrawsToItsLastColumn) {
    Layout(2, EightHours);
    RecordRange(57600, SecondsPerDay, 130); // 90 C
    DrawAxes(graph, image, 960);
    DrawCurve(graph, image, 960, *record);
    // Points at every column; the last point's own pixel is left out.
    EXPECT_EQ(ColumnsOfColourInRow(RowOf(90), CurveColour),
              Span(graph.PlotLeft + 1, graph.PlotLeft + graph.PlotWidth));
}

} // namespace
} // namespace vx30
