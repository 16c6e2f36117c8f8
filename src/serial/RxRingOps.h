#pragma once

#include "serial/RxRing.h"

#include <cstdint>

namespace vx30 {

// Empties the ring; the stored bytes are left as they are.
void RingClear(RxRing& ring);

inline int32_t RingNextPosition(int32_t p) {
    return p + 1 >= RxRingSize ? 0 : p + 1;
}

// n is always smaller than the ring size.
inline int32_t RingPositionPlus(int32_t p, int32_t n) {
    const int32_t sum = p + n;
    return sum >= RxRingSize ? sum - RxRingSize : sum;
}

// Byte k of the frame at the read position.
inline uint8_t RingByte(const RxRing& ring, int32_t k) {
    return ring.Data[RingPositionPlus(ring.ReadPosition, k)];
}

// Appends n bytes; when the ring fills up, the rest are dropped and the
// result is false.
bool RingAppend(RxRing& ring, const uint8_t* bytes, int32_t n);

// Drops the byte at the read position (framing lost its footing there).
void RingDropByte(RxRing& ring);

// Removes the current frame (FrameLength bytes) and resets FrameLength.
void RingConsumeFrame(RxRing& ring);

} // namespace vx30
