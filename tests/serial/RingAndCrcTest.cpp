/*
 * Checks the two-byte frame check and the 2048-byte receive ring it runs over. CrcAppend writes
 * check bytes after a buffer, and CrcTestFrame checks FrameLength bytes starting at ReadPosition.
 * The ring helpers wrap positions at the end, refuse appends that do not fit, consume a whole
 * frame, and reset counters.
 */
#include "serial/Crc16.h"
#include "serial/RxRingOps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vx30 {
namespace {

// Clearing first, then setting both positions to start, makes the appended bytes begin at start.
// This lets a test lay a frame across the wrap point.
void PlaceAt(RxRing& ring, int32_t start, const std::vector<uint8_t>& bytes) {
    RingClear(ring);
    ring.ReadPosition = start;
    ring.WritePosition = start;
    RingAppend(ring, bytes.data(), static_cast<int32_t>(bytes.size()));
}

TEST(Crc16, KnownVectors) {
    // The array has room for the two check bytes at 6 and 7, which come out low byte first.
    uint8_t frame[8] = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34};
    CrcAppend(frame, 6);
    EXPECT_EQ(frame[6], 0xEC);
    EXPECT_EQ(frame[7], 0xCB);

    // The nine digits leave indexes 9 and 10 free for the check bytes.
    uint8_t digits[11] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    CrcAppend(digits, 9);
    EXPECT_EQ(digits[9], 0x37);
    EXPECT_EQ(digits[10], 0x4B);
}

TEST(Crc16, FrameTestInRingWithWrapAndSwappedBytes) {
    RxRing ring;
    const std::vector<uint8_t> good = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};
    const std::vector<uint8_t> swapped = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xCB, 0xEC};

    PlaceAt(ring, 0, good);
    ring.FrameLength = 8;
    EXPECT_TRUE(CrcTestFrame(ring));

    // Starts at 2046: the last six bytes lie at positions 0..5.
    PlaceAt(ring, 2046, good);
    ring.FrameLength = 8;
    EXPECT_EQ(ring.Data[5], 0xCB);
    EXPECT_TRUE(CrcTestFrame(ring));

    // From 2047 only the first byte sits at the end, and the rest wrap to 0..6. The check bytes
    // are compared in their order, so the swapped pair fails.
    PlaceAt(ring, 2047, swapped);
    ring.FrameLength = 8;
    EXPECT_FALSE(CrcTestFrame(ring));
}

// Filling all 2048 bytes brings the write position back round to the read position. The next
// append is refused whole: Count stays 2048 and Data[0] still holds 0xAA, so nothing was
// overwritten.
TEST(RxRing, AppendStopsWhenFull) {
    RxRing ring;
    std::vector<uint8_t> bytes(2048, 0xAA);
    EXPECT_TRUE(RingAppend(ring, bytes.data(), 2048));
    EXPECT_EQ(ring.Count, 2048);
    EXPECT_EQ(ring.WritePosition, ring.ReadPosition);

    const uint8_t more[2] = {1, 2};
    EXPECT_FALSE(RingAppend(ring, more, 2));
    EXPECT_EQ(ring.Count, 2048);
    EXPECT_EQ(ring.Data[0], 0xAA);
}

TEST(RxRing, PositionArithmeticWraps) {
    struct Case {
        int32_t p, n, expected;
    } cases[] = {{0, 1, 1}, {2047, 1, 0}, {2044, 10, 6}, {2040, 7, 2047}, {100, 0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(RingPositionPlus(c.p, c.n), c.expected) << c.p << "+" << c.n;
    }
    EXPECT_EQ(RingNextPosition(2047), 0);
}

// Twelve bytes start at 2044. Consuming a 10-byte frame moves ReadPosition to 2054 - 2048 = 6,
// leaves 12 - 10 = 2 bytes counted, and resets FrameLength to 0.
TEST(RxRing, ConsumeFrameFromNearTheEnd) {
    RxRing ring;
    PlaceAt(ring, 2044, std::vector<uint8_t>(12, 0x55));
    ring.FrameLength = 10;
    RingConsumeFrame(ring);
    EXPECT_EQ(ring.ReadPosition, 6);
    EXPECT_EQ(ring.Count, 2);
    EXPECT_EQ(ring.FrameLength, 0);
}

// Clear resets the positions, Count and DataArrived only. Data[1] still holds 8 afterwards.
TEST(RxRing, ClearKeepsTheBytes) {
    RxRing ring;
    const uint8_t b[3] = {7, 8, 9};
    RingAppend(ring, b, 3);
    ring.DataArrived = 1;
    RingClear(ring);
    EXPECT_EQ(ring.Count, 0);
    EXPECT_EQ(ring.ReadPosition, 0);
    EXPECT_EQ(ring.WritePosition, 0);
    EXPECT_EQ(ring.DataArrived, 0);
    EXPECT_EQ(ring.Data[1], 8);
}

} // namespace
} // namespace vx30
