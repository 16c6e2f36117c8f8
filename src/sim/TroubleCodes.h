#pragma once

#include "sim/WireLayout.h"

#include <cstdint>

namespace vx30::sim {

// One stored trouble code, in the order its 11 bytes go on the wire.
struct TroubleCode {
    uint8_t LampStatus = 0;
    uint8_t Fmi = 0;
    uint8_t OccurrenceCount = 0;
    uint32_t Spn = 0;
    uint32_t EngineHours = 0; // 0.05 h per unit
};

// The controller's trouble code memory: 100 numbered records written round
// and round. Held says how many records hold a code (parameter 23), Newest
// which record was written last (parameter 22, 0 when none).
class TroubleCodes {
public:
    // Fills records 1..count with a varied set of codes recorded over the
    // hours before engineHoursRaw; count is clamped to 0..100.
    void Fill(int32_t count, uint32_t engineHoursRaw);

    // Writes a new code into the record after the newest one.
    void Add(const TroubleCode& code);

    void Clear();

    // Removes every record of this SPN and FMI, as a controller does when a
    // code is cleared: the others close up in their order, oldest in record
    // 1 and newest last, so that Newest is Held afterwards. Returns how many
    // records went.
    int32_t Remove(uint32_t spn, uint8_t fmi);

    int32_t Held() const { return held_; }
    int32_t Newest() const { return newest_; }

    // Record number 1..100; an empty record for any other number.
    TroubleCode Record(int32_t number) const;

private:
    TroubleCode records_[TroubleCodeSlots];
    int32_t held_ = 0;
    int32_t newest_ = 0;
};

} // namespace vx30::sim
