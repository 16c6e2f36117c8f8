#pragma once

#include "serial/RxRing.h"
#include "serial/RxRingOps.h"

#include <cstdint>

namespace vx30 {

// Little-endian fields of the reply at the read position, read in place.
inline uint16_t RingWord(const RxRing& ring, int32_t k) {
    return static_cast<uint16_t>(RingByte(ring, k) | (RingByte(ring, k + 1) << 8));
}

inline uint32_t RingDWord(const RxRing& ring, int32_t k) {
    return static_cast<uint32_t>(RingWord(ring, k)) |
           (static_cast<uint32_t>(RingWord(ring, k + 2)) << 16);
}

// True when the ring's current frame is a whole reply with this function code:
// it lies in the ring and its length is the one its count byte implies. Every
// decoder checks this first, so a decoder called on anything else reads
// nothing and changes nothing.
bool IsWholeReply(const RxRing& ring, uint8_t functionCode);

} // namespace vx30
