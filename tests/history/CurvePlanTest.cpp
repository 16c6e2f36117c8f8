#include "history/CurvePlan.h"

#include "history/GraphFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vx30 {
namespace {

struct Stroke {
    bool line;
    int32_t x;
    int32_t y;
    bool operator==(const Stroke& o) const { return line == o.line && x == o.x && y == o.y; }
};

class RecordingPen final : public CurvePen {
public:
    void MoveTo(int32_t x, int32_t y) override { strokes.push_back({false, x, y}); }
    void LineTo(int32_t x, int32_t y) override { strokes.push_back({true, x, y}); }
    std::vector<Stroke> strokes;
};

// Plot width of a surface 'width' wide with the engine-speed scale: width - 69.
CurveGraph GraphOf(int32_t width, int windowIndex) {
    CurveGraph graph;
    SetupGraph(graph, 1, windowIndex, testing::FixedTextSurface(width, 529));
    return graph;
}

TEST(OnePointPerColumn, MoreSecondsThanColumns) {
    const struct {
        int32_t width, seconds;
        bool perColumn;
    } cases[] = {{599, 600, true}, {600, 600, false},  {857, 600, false},
                 {857, 900, true}, {857, 28800, true}, {0, 600, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(OnePointPerColumn(c.width, c.seconds), c.perColumn)
            << c.width << "/" << c.seconds;
    }
}

TEST(CurvePoints, TenMinutesOnANarrowPlotTakeOnePointPerColumn) {
    const CurveGraph graph = GraphOf(668, 0);
    ASSERT_EQ(graph.PlotWidth, 599);
    ASSERT_EQ(CurvePointCount(graph), 599);
    const int32_t first = 600; // 10:00
    int32_t previousSecond = -1;
    for (int32_t j = 0; j < 599; ++j) {
        const CurvePoint p = CurvePointAt(graph, first, j);
        EXPECT_EQ(p.X, graph.PlotLeft + 1 + j);
        EXPECT_GT(p.Second, previousSecond);
        EXPECT_LT(p.Second, first * 60 + 600);
        previousSecond = p.Second;
    }
    EXPECT_EQ(CurvePointAt(graph, first, 0).Second, 36000);
    // 36000 + 598 x 600 / 599 = 36598.998, but the single-precision walk
    // drifts just below it.
    EXPECT_EQ(CurvePointAt(graph, first, 598).Second, 36598);
}

TEST(CurvePoints, TenMinutesOnAWidePlotTakeEverySecondSpreadOverTheWidth) {
    const CurveGraph graph = GraphOf(926, 0);
    ASSERT_EQ(graph.PlotWidth, 857);
    ASSERT_EQ(CurvePointCount(graph), 600);
    int32_t previousX = 0;
    for (int32_t k = 0; k < 600; ++k) {
        const CurvePoint p = CurvePointAt(graph, 0, k);
        EXPECT_EQ(p.Second, k);
        EXPECT_GT(p.X, previousX);
        previousX = p.X;
    }
    EXPECT_EQ(CurvePointAt(graph, 0, 0).X, 46);
    EXPECT_EQ(CurvePointAt(graph, 0, 599).X, 902); // 46 + 599 x 857 / 600 = 901.57
}

TEST(CurvePoints, EightHoursFollowTheExactSpacingWithinRoundingDrift) {
    const CurveGraph graph = GraphOf(926, 6);
    ASSERT_EQ(CurvePointCount(graph), 857);
    const int32_t first = 960;
    for (int32_t j = 0; j < 857; ++j) {
        const CurvePoint p = CurvePointAt(graph, first, j);
        const double exact = first * 60 + j * 28800.0 / 857;
        EXPECT_LE(std::abs(p.Second - exact), 4.0) << j;
        EXPECT_LT(p.Second, SecondsPerDay);
    }
    EXPECT_EQ(CurvePointAt(graph, first, 0).Second, 57600);
}

class PlanCurveTest : public ::testing::Test {
protected:
    void Sample(int32_t second, uint16_t raw) {
        record->Presence[second] = 1;
        SetWordChannelValue(*record, 0, second, raw);
    }

    CurveGraph graph = GraphOf(926, 0); // one point per second, x = Round(46 + k x 1.4283)
    std::unique_ptr<CurveRecord> record = std::make_unique<CurveRecord>();
    RecordingPen pen;
};

TEST_F(PlanCurveTest, ALoneSampleOnlyMovesThePen) {
    Sample(36005, 36000); // 4500 rpm at y 256
    PlanCurve(graph, 600, *record, pen);
    ASSERT_EQ(pen.strokes.size(), 1u);
    EXPECT_EQ(pen.strokes[0], (Stroke{false, 53, 256})); // 46 + 5 x 1.4283 = 53.14
}

TEST_F(PlanCurveTest, RunsAreJoinedAndGapsBreakTheCurve) {
    Sample(36000, 0);
    Sample(36001, 36000);
    Sample(36002, 0);
    Sample(36004, 36000); // 36003 missing
    Sample(36005, 36000);
    PlanCurve(graph, 600, *record, pen);
    const std::vector<Stroke> expected = {
        {false, 46, 499}, {true, 47, 256}, {true, 49, 499}, {false, 52, 256}, {true, 53, 256},
    };
    EXPECT_EQ(pen.strokes, expected);
}

TEST_F(PlanCurveTest, AWindowPastTheEndOfTheDayStopsAtMidnight) {
    Sample(86399, 100);
    graph = GraphOf(926, 2); // 30 minutes from 23:50 reaches 00:20 of no day
    PlanCurve(graph, 1430, *record, pen);
    ASSERT_EQ(pen.strokes.size(), 1u);
    EXPECT_FALSE(pen.strokes[0].line);
}

TEST_F(PlanCurveTest, DrawsFromTheRecordItIsGiven) {
    auto other = std::make_unique<CurveRecord>();
    other->Presence[36000] = 1;
    other->Presence[36001] = 1;
    PlanCurve(graph, 600, *other, pen);
    EXPECT_EQ(pen.strokes.size(), 2u);
    pen.strokes.clear();
    PlanCurve(graph, 600, *record, pen);
    EXPECT_TRUE(pen.strokes.empty());
}

} // namespace
} // namespace vx30
