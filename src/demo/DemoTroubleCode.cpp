#include "demo/DemoTroubleCode.h"

namespace vx30 {

namespace {

constexpr int NewestRecordParameter = 21; // ID 22
constexpr int RecordCountParameter = 22;  // ID 23

// Load, intake manifold temperature, coolant temperature.
const uint8_t TemperatureAndLoadFmis[] = {0, 15, 16};
// Fuel level, oil pressure, intake manifold pressure.
const uint8_t LevelAndPressureFmis[] = {1, 17, 18};
const uint8_t BatteryFmis[] = {0, 1, 3, 4, 15, 16, 17, 18};
const uint8_t EngineSpeedFmis[] = {0, 1, 15, 16, 17, 18};

template <int N> DemoFmiList ListOf(const uint8_t (&fmis)[N]) {
    return {fmis, N};
}

// A draw reduced to 0..n-1; unsigned, so a source that strays below 0 still
// picks an entry of the table.
unsigned Draw(RandomSource& random, unsigned n) {
    return static_cast<unsigned>(random.Rand()) % n;
}

} // namespace

const uint8_t DemoOccurrenceCounts[DemoOccurrenceCount] = {
    1, 1, 1, 1, 2, 2, 1, 1, 3, 4, 1, 5, 1, 6, 7, 1, 8, 1, 1, 9, 1, 10, 1, 1, 1, 2, 3, 1, 1, 1};

const uint32_t DemoTroubleSpns[DemoTroubleSpnCount] = {92, 96, 100, 102, 105, 110, 158, 168, 190};

DemoFmiList DemoFmisOf(int k) {
    switch (k) {
    case 0:
    case 4:
    case 5:
        return ListOf(TemperatureAndLoadFmis);
    case 1:
    case 2:
    case 3:
        return ListOf(LevelAndPressureFmis);
    case 6:
    case 7:
        return ListOf(BatteryFmis);
    default:
        return ListOf(EngineSpeedFmis);
    }
}

void MakeDemoTroubleCode(LiveTables& tables, uint32_t hours, RandomSource& random) {
    // ADTC_Pt comes from the controller's newest-record number (1..100) after
    // a link, so it may stand at 100 here: record 101 is record 1 again.
    int32_t index = tables.ADTC_Pt;
    if (index < 0 || index >= AdtcCapacity) {
        index = index < 0 ? 0 : index % AdtcCapacity;
    }
    AdtcEntry& entry = tables.AdtcList[index];
    entry.valid = 1;
    entry.record.LampStatus = static_cast<uint8_t>(1u << (2 * Draw(random, 4)));
    entry.record.OccurrenceCount = DemoOccurrenceCounts[Draw(random, DemoOccurrenceCount)];
    const int k = static_cast<int>(Draw(random, DemoTroubleSpnCount));
    entry.record.Spn = DemoTroubleSpns[k];
    const DemoFmiList fmis = DemoFmisOf(k);
    entry.record.Fmi = fmis.Fmis[Draw(random, static_cast<unsigned>(fmis.Count))];
    entry.record.EngineHours = hours;

    tables.ADTC_Pt = index + 1 >= AdtcCapacity ? 0 : index + 1;
    tables.ParameterList[NewestRecordParameter].value = tables.ADTC_Pt;
    if (tables.ADTC_Number < AdtcCapacity) {
        tables.ADTC_Number = tables.ADTC_Number < 0 ? 1 : tables.ADTC_Number + 1;
    } else {
        tables.ADTC_Number = AdtcCapacity;
    }
    tables.ParameterList[RecordCountParameter].value = tables.ADTC_Number;
}

} // namespace vx30
