#include "history/CurveGraph.h"

#include "history/GraphFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace vx30 {
namespace {

// With 8-pixel characters and 15-pixel text on the 926 x 529 image:
// PlotLeft = 8 x digits of the maximum + 13, PlotRight 904, PlotTop 12,
// PlotBottom 529 - 15 - 14 = 500.
TEST(SetupGraph, LaysOutThePlotFromTheTextSizes) {
    testing::FixedTextSurface surface;
    CurveGraph graph;
    SetupGraph(graph, 1, 6, surface);
    EXPECT_EQ(graph.Item, 1);
    EXPECT_EQ(graph.PlotLeft, 45);
    EXPECT_EQ(graph.PlotRight, 904);
    EXPECT_EQ(graph.PlotTop, 12);
    EXPECT_EQ(graph.PlotBottom, 500);
    EXPECT_EQ(graph.PlotWidth, 857);
    EXPECT_EQ(graph.PlotHeight, 486);
    EXPECT_EQ(graph.WindowMinutes, 480);
    EXPECT_EQ(graph.TimeDivisions, 16);
    EXPECT_EQ(graph.ValueMaximum, 9000);
    EXPECT_EQ(graph.FontSize, 11);

    SetupGraph(graph, 3, 0, surface); // "60": two digits
    EXPECT_EQ(graph.PlotLeft, 29);
    EXPECT_EQ(graph.PlotWidth, 873);
    EXPECT_EQ(graph.WindowMinutes, 10);
}

TEST(SetupGraph, ClampsTheItemAndKeepsTheWindowForABadIndex) {
    testing::FixedTextSurface surface;
    CurveGraph graph;
    SetupGraph(graph, 4, 3, surface);
    SetupGraph(graph, 0, 7, surface);
    EXPECT_EQ(graph.Item, 1);
    EXPECT_EQ(graph.WindowMinutes, 60);
    EXPECT_EQ(graph.TimeDivisions, 15);
    SetupGraph(graph, 12, -1, surface);
    EXPECT_EQ(graph.Item, 8);
    EXPECT_EQ(graph.ValueMaximum, 3500);
    EXPECT_EQ(graph.WindowMinutes, 60);
}

class ValueToYTest : public ::testing::Test {
protected:
    void SetUp() override { SetupGraph(graph, 1, 2, surface); }

    int32_t YFor(int item, uint32_t raw) {
        SetupGraph(graph, item, 2, surface);
        record->Presence[0] = 1;
        for (int c = 0; c < CurveChannelCount; ++c) {
            record->ByteChannel[c][0] = static_cast<uint8_t>(raw);
            SetWordChannelValue(*record, c, 0, static_cast<uint16_t>(raw));
        }
        return ValueToY(graph, *record, 0);
    }

    testing::FixedTextSurface surface;
    CurveGraph graph;
    std::unique_ptr<CurveRecord> record = std::make_unique<CurveRecord>();
};

TEST_F(ValueToYTest, ScaleRows) {
    // PlotBottom - 1 = 499 is the minimum, 13 (one inside the top frame line
    // at 12) the maximum; 486 rows between.
    const struct {
        int item;
        uint32_t raw;
        int32_t y;
    } cases[] = {
        {1, 0, 499},     // 0 rpm
        {1, 64000, 67},  // 8000 rpm: 432 rows up
        {1, 36000, 256}, // 4500 rpm: 243 rows up
        {1, 65535, 57},  // not available: 8191.875 rpm, 442.36 rows up, below the top
        {2, 0, 499},     // -40 C
        {2, 250, 13},    // 210 C
        {2, 255, 12},    // 215 C: on the top frame line
        {2, 45, 412},    // 5 C: 87.48 rows up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YFor(c.item, c.raw), c.y) << "item " << c.item << " raw " << c.raw;
    }
}

TEST_F(ValueToYTest, HalfRowsRoundToEven) {
    // Keyswitch battery, 0..60 V over 486 rows: 5 V is 40.5 rows, 15 V 121.5.
    EXPECT_EQ(YFor(3, 100), 459);
    EXPECT_EQ(YFor(3, 300), 377);
}

TEST(ComputeAxisMarks, EightHourWindowAtTheEndOfTheDay) {
    testing::FixedTextSurface surface;
    CurveGraph graph;
    SetupGraph(graph, 1, 6, surface);
    AxisMarks marks;
    ComputeAxisMarks(graph, 960, marks);

    ASSERT_EQ(marks.TimeMarkCount, 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(marks.Time[i].Minute, 960 + 30 * i);
    }
    EXPECT_EQ(TimeLabelText(marks.Time[0].Minute), "16:00");
    EXPECT_EQ(TimeLabelText(marks.Time[1].Minute), "16:30");
    EXPECT_EQ(TimeLabelText(marks.Time[16].Minute), "24:00");
    // Columns step by 857 / 16 = 53.5625 from 46; 474.5 at i = 8 rounds to even.
    EXPECT_EQ(marks.Time[0].X, 46);
    EXPECT_EQ(marks.Time[2].X, 153);
    EXPECT_EQ(marks.Time[8].X, 474);
    EXPECT_EQ(marks.Time[16].X, 903);

    ASSERT_EQ(marks.ValueMarkCount, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(marks.Value[i].Y, 499 - 54 * i);
        EXPECT_EQ(marks.Value[i].Label, 1000 * i);
    }
}

TEST(ComputeAxisMarks, TemperatureScaleLabels) {
    testing::FixedTextSurface surface;
    CurveGraph graph;
    SetupGraph(graph, 2, 0, surface);
    AxisMarks marks;
    ComputeAxisMarks(graph, 0, marks);
    ASSERT_EQ(marks.ValueMarkCount, 26);
    EXPECT_EQ(marks.Value[0].Label, -40);
    EXPECT_EQ(marks.Value[4].Label, 0);
    EXPECT_EQ(marks.Value[25].Label, 210);
    EXPECT_EQ(marks.Value[0].Y, 499);
    EXPECT_EQ(marks.Value[25].Y, 13);
    EXPECT_EQ(marks.Value[1].Y, 480); // 499 - 19.44
    ASSERT_EQ(marks.TimeMarkCount, 11);
    EXPECT_EQ(marks.Time[10].Minute, 10);
    EXPECT_EQ(TimeLabelText(marks.Time[3].Minute), "00:03");
}

TEST(TimeLabelText, Cases) {
    EXPECT_EQ(TimeLabelText(0), "00:00");
    EXPECT_EQ(TimeLabelText(65), "01:05");
    EXPECT_EQ(TimeLabelText(1439), "23:59");
    EXPECT_EQ(TimeLabelText(1440), "24:00");
}

} // namespace
} // namespace vx30
