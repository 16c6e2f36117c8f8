#pragma once

#include <cstddef>
#include <cstdint>

namespace vx30 {

constexpr int SecondsPerDay = 86400;

// One day of one-second history. The in-memory layout is the day file's
// layout byte for byte (word channels little-endian), so a record is saved
// and loaded as one block.
struct CurveRecord {
    uint8_t Presence[SecondsPerDay];
    uint8_t ByteChannel[4][SecondsPerDay];
    uint8_t WordChannel[4][SecondsPerDay * 2]; // little-endian 16-bit values
};

constexpr size_t CurveRecordSize = 1123200;
static_assert(sizeof(CurveRecord) == CurveRecordSize, "day file layout");

} // namespace vx30
