#include "serial/RxRingOps.h"

namespace vx30 {

void RingClear(RxRing& ring) {
    ring.ReadPosition = 0;
    ring.WritePosition = 0;
    ring.Count = 0;
    ring.DataArrived = 0;
}

bool RingAppend(RxRing& ring, const uint8_t* bytes, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (ring.Count >= RxRingSize) {
            return false;
        }
        ring.Data[ring.WritePosition] = bytes[i];
        ring.WritePosition = RingNextPosition(ring.WritePosition);
        ++ring.Count;
    }
    return true;
}

void RingDropByte(RxRing& ring) {
    if (ring.Count <= 0) {
        return;
    }
    ring.ReadPosition = RingNextPosition(ring.ReadPosition);
    --ring.Count;
}

void RingConsumeFrame(RxRing& ring) {
    // A frame is only consumed once it lies whole in the ring; the clamp keeps
    // a misuse from driving the count negative.
    int32_t length = ring.FrameLength;
    if (length > ring.Count) {
        length = ring.Count;
    }
    if (length > 0) {
        ring.ReadPosition = RingPositionPlus(ring.ReadPosition, length);
        ring.Count -= length;
    }
    ring.FrameLength = 0;
}

} // namespace vx30
