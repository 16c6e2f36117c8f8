#pragma once

#include <cstdint>

namespace vx30 {

constexpr int32_t TxFrameCapacity = 512;

// The one request waiting to go out. Length 0 means nothing to send; the
// serial poll sends the frame once and then sets the length to 0.
struct TxFrame {
    int32_t Length = 0;
    uint8_t Bytes[TxFrameCapacity] = {};
};

} // namespace vx30
