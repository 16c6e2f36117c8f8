#include "sim/TroubleCodes.h"

namespace vx30::sim {

namespace {

// Codes a generator set's engine plausibly raises; SPN 629 (the engine
// controller itself) is one the program's item table does not name.
constexpr TroubleCode Samples[] = {
    {0x04, 0, 1, 110, 0},  {0x05, 1, 2, 100, 0},   {0x01, 4, 1, 168, 0}, {0x04, 18, 3, 96, 0},
    {0x10, 16, 1, 190, 0}, {0x40, 15, 2, 1136, 0}, {0x04, 31, 1, 97, 0}, {0x14, 0, 4, 175, 0},
    {0x01, 12, 1, 629, 0}, {0x04, 3, 2, 158, 0},
};
constexpr int32_t SampleCount = sizeof(Samples) / sizeof(Samples[0]);

} // namespace

void TroubleCodes::Clear() {
    for (TroubleCode& record : records_) {
        record = TroubleCode{};
    }
    held_ = 0;
    newest_ = 0;
}

void TroubleCodes::Fill(int32_t count, uint32_t engineHoursRaw) {
    Clear();
    if (count < 0) {
        count = 0;
    }
    if (count > TroubleCodeSlots) {
        count = TroubleCodeSlots;
    }
    for (int32_t i = 0; i < count; ++i) {
        TroubleCode code = Samples[i % SampleCount];
        code.OccurrenceCount = static_cast<uint8_t>(code.OccurrenceCount + i / SampleCount);
        // Older records a few hours apart; 0.05 h per unit.
        const uint32_t hoursBack = static_cast<uint32_t>(count - i) * 60u;
        code.EngineHours = engineHoursRaw > hoursBack ? engineHoursRaw - hoursBack : 0;
        Add(code);
    }
}

void TroubleCodes::Add(const TroubleCode& code) {
    newest_ = newest_ >= TroubleCodeSlots ? 1 : newest_ + 1;
    records_[newest_ - 1] = code;
    if (held_ < TroubleCodeSlots) {
        ++held_;
    }
}

int32_t TroubleCodes::Remove(uint32_t spn, uint8_t fmi) {
    // Oldest first: the record after the newest when all 100 are written,
    // else record 1.
    TroubleCode kept[TroubleCodeSlots];
    int32_t count = 0;
    for (int32_t age = held_ - 1; age >= 0; --age) {
        const int32_t number = (newest_ - 1 - age + TroubleCodeSlots) % TroubleCodeSlots + 1;
        const TroubleCode& record = records_[number - 1];
        if (record.Spn != spn || record.Fmi != fmi) {
            kept[count++] = record;
        }
    }
    const int32_t removed = held_ - count;
    Clear();
    for (int32_t i = 0; i < count; ++i) {
        Add(kept[i]);
    }
    return removed;
}

TroubleCode TroubleCodes::Record(int32_t number) const {
    if (number < 1 || number > TroubleCodeSlots) {
        return TroubleCode{};
    }
    return records_[number - 1];
}

} // namespace vx30::sim
