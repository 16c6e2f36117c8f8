#pragma once

#include <cstddef>
#include <cstdint>

namespace vx30 {

constexpr int SecondsPerDay = 86400;
constexpr int CurveChannelCount = 4; // byte channels, and again word channels

// One day of one-second history. The in-memory layout is the day file's
// layout byte for byte (word channels little-endian), so a record is saved
// and loaded as one block.
struct CurveRecord {
    uint8_t Presence[SecondsPerDay];
    uint8_t ByteChannel[CurveChannelCount][SecondsPerDay];
    uint8_t WordChannel[CurveChannelCount][SecondsPerDay * 2]; // little-endian 16-bit values
};

constexpr size_t CurveRecordSize = 1123200;
static_assert(sizeof(CurveRecord) == CurveRecordSize, "day file layout");

// Byte offset of word channel 4 in the block: the last array of a day file.
constexpr size_t LastWordChannelOffset = 950400;
static_assert(offsetof(CurveRecord, WordChannel) + 3 * SecondsPerDay * 2 == LastWordChannelOffset,
              "day file layout");

// channel 0..3, slot 0..86399; the caller keeps both in range.
inline uint16_t WordChannelValue(const CurveRecord& record, int channel, int32_t slot) {
    const uint8_t* bytes = &record.WordChannel[channel][slot * 2];
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void SetWordChannelValue(CurveRecord& record, int channel, int32_t slot, uint16_t value) {
    uint8_t* bytes = &record.WordChannel[channel][slot * 2];
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace vx30
