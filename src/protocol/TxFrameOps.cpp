/*
 * Shared steps for building request frames. The caller writes the header first, then fills its own
 * payload, and finishes with the CRC and the final length.
 */
#include "protocol/TxFrameOps.h"

#include "protocol/ProtocolConstants.h"
#include "serial/Crc16.h"

#include <cstring>

namespace vx30 {

void TxFrameClear(TxFrame& frame) {
    frame.Length = 0;
    std::memset(frame.Bytes, 0, sizeof frame.Bytes);
}

int32_t WriteRequestHeader(TxFrame& frame, const LinkAddress& address, uint8_t functionCode) {
    const bool echo = functionCode == FunctionCode::Echo;
    frame.Bytes[0] = address.SlaveAddress;
    frame.Bytes[1] = functionCode;
    frame.Bytes[2] = echo ? 0 : address.DeviceType;
    frame.Bytes[3] = echo ? 0 : address.DeviceNumber;
    return HeaderSize;
}

void FinishRequest(TxFrame& frame, int32_t payloadLength) {
    // The CRC goes right after the payload, which is why Length counts CrcSize bytes past
    // payloadLength.
    CrcAppend(frame.Bytes, static_cast<size_t>(payloadLength));
    frame.Length = payloadLength + CrcSize;
}

} // namespace vx30
