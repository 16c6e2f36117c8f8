#pragma once

#include "protocol/LinkAddress.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

// Empties the transmit frame: nothing to send, every byte zero.
void TxFrameClear(TxFrame& frame);

// Writes the four header bytes of a request and returns the offset of the
// first byte after them. Echo requests carry 0 in both device bytes.
int32_t WriteRequestHeader(TxFrame& frame, const LinkAddress& address, uint8_t functionCode);

// Appends the CRC over the first payloadLength bytes and sets the length, so
// the frame is ready for the serial poll.
void FinishRequest(TxFrame& frame, int32_t payloadLength);

inline void PutWord(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline void PutDWord(uint8_t* at, uint32_t value) {
    PutWord(at, value & 0xFFFF);
    PutWord(at + 2, value >> 16);
}

} // namespace vx30
