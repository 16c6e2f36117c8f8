#include "demo/DemoTick.h"

#include "demo/DemoMode.h"
#include "demo/ScriptedRandom.h"
#include "history/DayFileName.h"
#include "session/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vx30 {
namespace {

LocalDateTime At(int day, int hour, int minute, int second) {
    LocalDateTime t;
    t.Year = 2012;
    t.Month = 3;
    t.Day = day;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    return t;
}

class DemoTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.Settings.FuelTank = 100;
        ASSERT_EQ(ToggleDemoMode(state, state.Identity, state), DemoToggle::Entered);
        now = At(5, 10, 0, 0);
    }

    // One demo tick a second later than the last.
    DemoTickReport Tick() {
        if (++now.Second == 60) {
            now.Second = 0;
            ++now.Minute;
        }
        clock.SetNow(now);
        const DemoTarget target{state, state, state.EstimatedRange, state.Settings.FuelTank};
        return DemoTick(state, target, clock, random);
    }

    // The tick that takes the wave from phase - 1 (rising) to phase.
    DemoTickReport TickTo(float phase) {
        state.DemoPhase = phase - 1;
        state.DemoRising = true;
        return Tick();
    }

    ProgramState state;
    ManualClock clock;
    LocalDateTime now;
    SeededRandom random{42};
};

TEST_F(DemoTickTest, FirstTickFromTheInitialState) {
    const DemoTickReport report = Tick();
    EXPECT_EQ(state.DemoPhase, 1.0f);
    EXPECT_TRUE(state.DemoRising);

    for (int entry = 0; entry <= ByteItemCount; ++entry) {
        int expected = 1;
        if (entry == 17 || entry == 12) {
            expected = 41; // coolant 1 C; intake temperature 1 C
        } else if (entry == 8 || entry == 30 || entry == 32 || entry == 33) {
            expected = 0; // two-bit states: 1 / 64
        }
        EXPECT_EQ(state.J1939ByteItems[entry].value, expected) << "byte entry " << entry;
    }
    for (int entry = 0; entry <= WordItemCount; ++entry) {
        const int expected = (entry == 3 || entry == 7) ? 122 : 320; // batteries 6.1 V
        EXPECT_EQ(state.J1939WordItems[entry].value, expected) << "word entry " << entry;
    }
    const uint32_t totals[DWordItemCount + 1] = {2, 8, 8, 20, 2, 0};
    for (int entry = 0; entry <= DWordItemCount; ++entry) {
        EXPECT_EQ(state.J1939DWordItems[entry].value, totals[entry]) << "dword entry " << entry;
    }
    // (320 / 512) km/L x 100 L x raw 1 x 0.004
    EXPECT_DOUBLE_EQ(state.EstimatedRange, 0.25);
    EXPECT_FALSE(report.TroubleCodeMade);
    EXPECT_TRUE(report.Sampled);
    EXPECT_EQ(state.LiveRecord->Presence[36001], 1);
    EXPECT_EQ(state.LiveRecord->ByteChannel[0][36001], 41);
    EXPECT_EQ(WordChannelValue(*state.LiveRecord, 0, 36001), 320);
}

TEST_F(DemoTickTest, TopOfTheWave) {
    TickTo(200);
    EXPECT_FALSE(state.DemoRising);
    EXPECT_EQ(state.J1939ByteItems[0].value, 250);
    EXPECT_EQ(state.J1939ByteItems[5].value, 125);  // load
    EXPECT_EQ(state.J1939ByteItems[17].value, 160); // coolant 120 C
    EXPECT_EQ(state.J1939ByteItems[12].value, 240); // intake 200 C
    EXPECT_EQ(state.J1939ByteItems[8].value, 3);
    EXPECT_EQ(state.J1939WordItems[15].value, 64000); // 8000 rpm
    EXPECT_EQ(state.J1939WordItems[3].value, 600);    // 30 V
    EXPECT_EQ(state.J1939WordItems[7].value, 600);
    Tick();
    EXPECT_EQ(state.DemoPhase, 199.0f);
}

TEST_F(DemoTickTest, HalvesRoundToEven) {
    const struct {
        float phase;
        int all;  // Round(phase x 1.25)
        int load; // Round(phase x 0.625)
    } cases[] = {{2, 2, 1}, {4, 5, 2}, {6, 8, 4}, {10, 12, 6}, {12, 15, 8}};
    for (const auto& c : cases) {
        TickTo(c.phase);
        EXPECT_EQ(state.J1939ByteItems[0].value, c.all) << c.phase;
        EXPECT_EQ(state.J1939ByteItems[5].value, c.load) << c.phase;
    }
}

TEST_F(DemoTickTest, OnePeriodMakesNineTroubleCodesAndTogglesTheAlert) {
    std::vector<int> codePhases;
    for (int tick = 1; tick <= 400; ++tick) {
        const bool rising = state.DemoRising;
        const DemoTickReport report = Tick();
        const int phase = static_cast<int>(state.DemoPhase);
        if (report.TroubleCodeMade) {
            codePhases.push_back(phase);
        }
        const int alert = state.ParameterList[28].value;
        if (rising && phase >= 20 && phase < 100) {
            EXPECT_EQ(alert, 1) << "tick " << tick;
        } else if (rising && phase >= 100) {
            EXPECT_EQ(alert, 0) << "tick " << tick;
        } else if (!rising && phase <= 80) {
            EXPECT_EQ(alert, 1) << "tick " << tick;
        }
    }
    EXPECT_EQ(codePhases, (std::vector<int>{20, 40, 60, 80, 80, 60, 40, 20, 0}));
    EXPECT_EQ(state.DemoPhase, 0.0f);
    EXPECT_TRUE(state.DemoRising);
    EXPECT_EQ(state.ADTC_Number, 9);
    EXPECT_EQ(state.ADTC_Pt, 9);
    EXPECT_EQ(state.AdtcList[0].record.EngineHours, 400u); // 20 ticks of 20
    EXPECT_EQ(state.J1939DWordItems[3].value, 8000u);
}

TEST_F(DemoTickTest, ATickAfterDemoModeEndedStopsTheTimerButRunsToItsEnd) {
    Tick();
    state.DemoMode = false;
    const DemoTickReport report = Tick();
    EXPECT_FALSE(state.DemoTimerRunning);
    EXPECT_EQ(state.DemoPhase, 2.0f);
    EXPECT_TRUE(report.Sampled);
}

TEST_F(DemoTickTest, SamplesJoinTheDayOfAnEarlierConnectionButNeverReachItsFile) {
    support::TempFolder temp;
    ASSERT_TRUE(CreateRecordFolder(temp.Path()));
    state.RecordFileName = DayFilePath(temp.Path(), now, "AB12");
    state.RecordArmed = true; // even so, the demo saves nothing
    state.LinkTimerRunning = true;
    state.LastRecordDay = 5;
    state.LastRecordSecond = 100;
    state.LiveRecord->Presence[100] = 1;

    now = At(5, 10, 9, 55);
    for (int i = 0; i < 10; ++i) { // across 10:10:00
        Tick();
    }
    EXPECT_EQ(state.LiveRecord->Presence[100], 1);
    EXPECT_EQ(state.LiveRecord->Presence[36600], 1);
    EXPECT_FALSE(std::filesystem::exists(state.RecordFileName));
    EXPECT_TRUE(std::filesystem::is_empty(RecordFolderPath(temp.Path())));
}

TEST_F(DemoTickTest, ANewDayStartsFromAnEmptyLiveRecord) {
    state.LastRecordDay = 4;
    state.LastRecordSecond = 86399;
    state.LiveRecord->Presence[500] = 1;
    state.CurveView.CurvePageShown = true;
    state.CurveView.ScrollPosition = 100;
    now = At(5, 0, 0, 2);
    const DemoTickReport report = Tick();
    EXPECT_EQ(state.LiveRecord->Presence[500], 0);
    EXPECT_EQ(state.LiveRecord->Presence[3], 1);
    EXPECT_EQ(state.LastRecordDay, 5);
    EXPECT_TRUE(report.Redraw.Axes && report.Redraw.Curve);
    EXPECT_EQ(state.CurveView.ScrollPosition, 0);

    state.CurveView.CurvePageShown = false;
    EXPECT_FALSE(Tick().Redraw.Curve);
    state.CurveView.CurvePageShown = true;
    EXPECT_TRUE(Tick().Redraw.Curve);
}

} // namespace
} // namespace vx30
