#pragma once

#include <cstdint>

namespace vx30 {

constexpr int32_t RxRingSize = 2048;

// The receive ring. Replies are framed and decoded in place: byte k of the
// current frame lies at (ReadPosition + k) mod RxRingSize.
struct RxRing {
    int32_t ReadPosition = 0;
    int32_t WritePosition = 0;
    int32_t Count = 0;
    uint8_t DataArrived = 0;
    int32_t FrameLength = 0;
    uint8_t Data[RxRingSize] = {};
};

} // namespace vx30
