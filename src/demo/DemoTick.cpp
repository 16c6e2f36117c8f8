#include "demo/DemoTick.h"

#include "demo/DemoTroubleCode.h"
#include "history/CurveView.h"
#include "history/RecordSample.h"
#include "history/RoundToEven.h"
#include "history/TimeOfDay.h"

namespace vx30 {

namespace {

// Entries of the item tables by SPN.
constexpr int ByteEntryLoad = 5;                         // SPN 92
constexpr int ByteEntryFuelLevel = 7;                    // SPN 96
constexpr int ByteEntryCoolant = 17;                     // SPN 110
constexpr int ByteEntryIntakeTemperature = 12;           // SPN 105
constexpr int ByteEntryTwoBitStates[] = {8, 30, 32, 33}; // SPN 97, 573, 1239, 1240
constexpr int WordEntryKeyswitchBattery = 3;             // SPN 158
constexpr int WordEntryBattery = 7;                      // SPN 168
constexpr int WordEntryFuelEconomy = 13;                 // SPN 184
constexpr int DWordEntryHours = 3;                       // SPN 247

struct TotalStep {
    int Entry;
    uint32_t Step;
};
// SPN 182 fuel, 244 trip, 245 total distance, 247 hours, 250 total fuel.
constexpr TotalStep TotalSteps[] = {{0, 2}, {1, 8}, {2, 8}, {3, 20}, {4, 2}};

constexpr int AlertParameter = 28; // ID 29

void MoveWave(DemoFields& demo) {
    demo.DemoPhase += demo.DemoRising ? 1.0f : -1.0f;
    if (demo.DemoPhase >= 200.0f) {
        demo.DemoRising = false;
    } else if (demo.DemoPhase <= 0.0f) {
        demo.DemoRising = true;
    }
}

void WriteItems(const DemoFields& demo, const DemoTarget& target) {
    LiveTables& state = target.Tables;
    const double phase = demo.DemoPhase;
    const int32_t a = RoundToEven(phase * 1.25);
    for (ByteItemEntry& entry : state.J1939ByteItems) {
        entry.value = static_cast<uint8_t>(a);
    }
    state.J1939ByteItems[ByteEntryLoad].value = static_cast<uint8_t>(RoundToEven(phase * 0.625));
    state.J1939ByteItems[ByteEntryCoolant].value =
        static_cast<uint8_t>(RoundToEven(phase * 0.6) + 40);
    state.J1939ByteItems[ByteEntryIntakeTemperature].value =
        static_cast<uint8_t>(static_cast<int32_t>(phase) + 40);
    for (const int entry : ByteEntryTwoBitStates) {
        state.J1939ByteItems[entry].value = static_cast<uint8_t>(a / 64);
    }

    const int32_t c = RoundToEven(phase * 320.0);
    for (WordItemEntry& entry : state.J1939WordItems) {
        entry.value = static_cast<uint16_t>(c);
    }
    const uint16_t battery = static_cast<uint16_t>(RoundToEven(phase * 2.4) + 120);
    state.J1939WordItems[WordEntryKeyswitchBattery].value = battery;
    state.J1939WordItems[WordEntryBattery].value = battery;

    for (const TotalStep& total : TotalSteps) {
        state.J1939DWordItems[total.Entry].value += total.Step;
    }

    target.EstimatedRange = (state.J1939WordItems[WordEntryFuelEconomy].value / 512.0) *
                            target.FuelTank * state.J1939ByteItems[ByteEntryFuelLevel].value *
                            0.004;
}

void RecordDemoSecond(const DemoTarget& target, const LocalDateTime& now, DemoTickReport& report) {
    RecorderFields& state = target.Recorder;
    const int32_t second = SecondOfDay(now);
    if (second == state.LastRecordSecond) {
        return;
    }
    const int16_t day = static_cast<int16_t>(now.Day);
    if (second != 0 && day == state.LastRecordDay) {
        report.Sampled = RecordSample(*state.LiveRecord, target.Tables, second);
        if (report.Sampled) {
            report.Redraw = LiveFollow(state, second, now);
        }
    } else {
        ClearLiveRecord(state);
        report.Sampled = RecordSample(*state.LiveRecord, target.Tables, second);
        report.Redraw = FollowCurrentMinute(state, now);
        state.LastRecordDay = day;
    }
    state.LastRecordSecond = second;
}

} // namespace

DemoTickReport DemoTick(DemoFields& demo, const DemoTarget& target, const Clock& clock,
                        RandomSource& random) {
    DemoTickReport report;
    if (!demo.DemoMode) {
        demo.DemoTimerRunning = false;
    }
    MoveWave(demo);
    WriteItems(demo, target);
    RecordDemoSecond(target, clock.Now(), report);

    LiveTables& tables = target.Tables;
    const int32_t e = static_cast<int32_t>(demo.DemoPhase);
    if (e <= 80 && e % 20 == 0) {
        MakeDemoTroubleCode(tables, tables.J1939DWordItems[DWordEntryHours].value, random);
        tables.ParameterList[AlertParameter].value = 1;
        report.TroubleCodeMade = true;
    } else if (e >= 100 && demo.DemoRising) {
        tables.ParameterList[AlertParameter].value = 0;
    }
    return report;
}

} // namespace vx30
