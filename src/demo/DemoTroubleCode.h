#pragma once

#include "platform/Random.h"
#include "protocol/LiveTables.h"

#include <cstdint>

namespace vx30 {

constexpr int DemoOccurrenceCount = 30;
constexpr int DemoTroubleSpnCount = 9;

extern const uint8_t DemoOccurrenceCounts[DemoOccurrenceCount];
extern const uint32_t DemoTroubleSpns[DemoTroubleSpnCount];

// The FMIs a made-up code of DemoTroubleSpns[k] may carry.
struct DemoFmiList {
    const uint8_t* Fmis;
    int Count;
};
DemoFmiList DemoFmisOf(int k);

// Writes one made-up trouble code into the AdtcList entry at ADTC_Pt, as a
// controller would have reported it, and advances ADTC_Pt (wrapping at 100),
// ADTC_Number (at most 100) and parameters 22 and 23 with them. Draws four
// numbers: lamp, occurrence count, SPN, FMI.
void MakeDemoTroubleCode(LiveTables& tables, uint32_t hours, RandomSource& random);

} // namespace vx30
