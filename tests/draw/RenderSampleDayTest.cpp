#include "history/CurveItems.h"
#include "history/RecordFile.h"
#include "render/RenderCommands.h"
#include "render/SampleDay.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vx30 {
namespace {

constexpr int32_t At(int hour, int minute, int second = 0) {
    return hour * 3600 + minute * 60 + second;
}

bool InsideAny(const std::vector<SampleSpan>& spans, int32_t second) {
    for (const SampleSpan& span : spans) {
        if (second >= span.First && second < span.End) {
            return true;
        }
    }
    return false;
}

class SampleDay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        day_ = std::make_unique<CurveRecord>();
        MakeSampleDay(*day_, 1);
    }
    static void TearDownTestSuite() { day_.reset(); }

    static double Value(int item, int32_t second) {
        const auto value = CurveItemValue(item, *day_, second);
        EXPECT_TRUE(value.has_value()) << "item " << item << " at " << second;
        return value.value_or(-1e9);
    }
    // Mean of the item over the recorded seconds of [first, end).
    static double Mean(int item, int32_t first, int32_t end) {
        double sum = 0.0;
        int count = 0;
        for (int32_t s = first; s < end; ++s) {
            if (const auto value = CurveItemValue(item, *day_, s)) {
                sum += *value;
                ++count;
            }
        }
        EXPECT_GT(count, 0);
        return count > 0 ? sum / count : 0.0;
    }

    static std::unique_ptr<CurveRecord> day_;
};
std::unique_ptr<CurveRecord> SampleDay::day_;

// Samples exist only while the link is up, less the drop-outs and a few
// missed seconds, plus one lone sample with no neighbour.
TEST_F(SampleDay, HasTheGapsOfRealHistory) {
    int inSession = 0, recorded = 0;
    for (int32_t s = 0; s < SecondsPerDay; ++s) {
        const bool present = day_->Presence[s] != 0;
        if (!InsideAny(SampleDaySessions(), s)) {
            ASSERT_EQ(present, s == SampleDayLoneSecond) << s;
            continue;
        }
        if (InsideAny(SampleDayDropOuts(), s)) {
            ASSERT_FALSE(present) << s;
            continue;
        }
        ++inSession;
        recorded += present;
    }
    EXPECT_GT(recorded, inSession * 99 / 100);
    EXPECT_LT(recorded, inSession); // a few missed seconds
    EXPECT_EQ(day_->Presence[SampleDayLoneSecond - 1], 0);
    EXPECT_EQ(day_->Presence[SampleDayLoneSecond + 1], 0);
    // Unrecorded seconds hold nothing, as a recorder leaves them.
    EXPECT_EQ(CurveRawValue(1, *day_, At(3, 0)), 0u);
    EXPECT_EQ(CurveRawValue(2, *day_, At(12, 30)), 0u);
}

TEST_F(SampleDay, EveryRecordedValueIsWithinItsScaleAndNoneIsAnErrorCode) {
    for (int32_t s = 0; s < SecondsPerDay; ++s) {
        if (day_->Presence[s] == 0) {
            continue;
        }
        for (int item = 1; item <= CurveItemCount; ++item) {
            const auto value = CurveItemValue(item, *day_, s);
            ASSERT_TRUE(value.has_value()) << item << " at " << s;
            ASSERT_GE(*value, CurveItem(item).ValueMinimum) << item << " at " << s;
            ASSERT_LE(*value, CurveItem(item).ValueMaximum) << item << " at " << s;
        }
    }
}

TEST_F(SampleDay, EngineRunsAtGovernedSpeedAndStandsStillOtherwise) {
    for (const SampleSpan& run : SampleDayEngineRuns()) {
        // After the start, at 1500 rpm within the governor's band.
        for (int32_t s = run.First + 60; s < run.End; ++s) {
            if (day_->Presence[s] != 0) {
                ASSERT_NEAR(Value(1, s), 1500.0, 100.0) << s;
                ASSERT_GT(Value(6, s), 150.0) << "oil pressure at " << s;
            }
        }
        // Stopped a minute later: no speed, no oil pressure, no fuel.
        const int32_t after = run.End + 60;
        if (day_->Presence[after] != 0) {
            EXPECT_EQ(Value(1, after), 0.0);
            EXPECT_EQ(Value(6, after), 0.0);
            EXPECT_EQ(Value(8, after), 0.0);
        }
    }
    // Before the first start, with the link up: battery resting, not charging.
    EXPECT_NEAR(Mean(4, At(7, 50), At(8, 0)), 25.0, 0.5);
    EXPECT_NEAR(Mean(3, At(8, 10), At(8, 20)), 27.9, 0.3);
}

TEST_F(SampleDay, CoolantWarmsUpWhileRunningAndCoolsAfterwards) {
    const double cold = Mean(2, At(7, 55), At(8, 0));
    const double warm = Mean(2, At(9, 0), At(9, 10));
    EXPECT_LT(cold, 35.0);
    EXPECT_GT(warm, 75.0);
    EXPECT_LT(warm, 95.0);
    // Rising through the warm-up, minute by minute.
    double previous = cold;
    for (int minute = 2; minute <= 20; minute += 3) {
        const double now = Mean(2, At(8, minute), At(8, minute + 1));
        EXPECT_GE(now, previous - 1.0) << minute;
        previous = now;
    }
    EXPECT_LT(Mean(2, At(12, 15), At(12, 20)), Mean(2, At(11, 35), At(11, 40)) - 15.0);
}

TEST_F(SampleDay, SameSeedSameDayOtherSeedOtherNoise) {
    auto again = std::make_unique<CurveRecord>();
    MakeSampleDay(*again, 1);
    EXPECT_EQ(std::memcmp(again.get(), day_.get(), CurveRecordSize), 0);
    MakeSampleDay(*again, 2);
    EXPECT_NE(std::memcmp(again.get(), day_.get(), CurveRecordSize), 0);
}

TEST(SampleDayCommand, WritesAWholeDayFileOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("day.rec").toStdString();
    std::ostringstream out, err;
    ASSERT_EQ(RunRenderCommand({"sample-day", "-o", path, "--seed", "9"}, out, err), 0)
        << err.str();
    EXPECT_EQ(QFile(QString::fromStdString(path)).size(), static_cast<qint64>(CurveRecordSize));
    auto read = std::make_unique<CurveRecord>();
    auto made = std::make_unique<CurveRecord>();
    ASSERT_EQ(LoadRecordFile(path, *read), RecordFileLoad::Whole);
    MakeSampleDay(*made, 9);
    EXPECT_EQ(std::memcmp(read.get(), made.get(), CurveRecordSize), 0);

    const struct {
        std::vector<std::string> Arguments;
        int Code;
        const char* Message;
    } cases[] = {
        {{"sample-day"}, 2, "missing -o"},
        {{"sample-day", "-o", path, "--seed", "x"}, 2, "--seed"},
        {{"sample-day", "-o", path, "--seed", "-1"}, 2, "--seed"},
        {{"sample-day", "-o", path, "--hours", "2"}, 2, "unknown option --hours"},
        {{"sample-day", "-o"}, 2, "-o needs a value"},
        {{"sample-day", "-o", dir.filePath("no/folder/day.rec").toStdString()}, 1, "cannot write"},
    };
    for (const auto& c : cases) {
        std::ostringstream caseOut, caseErr;
        EXPECT_EQ(RunRenderCommand(c.Arguments, caseOut, caseErr), c.Code) << c.Message;
        EXPECT_NE(caseErr.str().find(c.Message), std::string::npos) << caseErr.str();
    }
}

} // namespace
} // namespace vx30
