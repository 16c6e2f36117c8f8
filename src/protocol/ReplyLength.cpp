/*
 * Maps a reply's function code and its count byte to the total frame length, CRC included, that
 * the receiver should expect. Fixed-length replies ignore the byte, while grouped reads scale with
 * it.
 */
#include "protocol/ReplyLength.h"

#include "protocol/ProtocolConstants.h"

namespace vx30 {

int32_t ReplyLength(uint8_t functionCode, uint8_t countByte) {
    // Held as int32_t so the products below never wrap in 8 bits. For example, ReadMemory with a
    // count byte of 16 gives 16 + 11 = 27 bytes.
    const int32_t n = countByte;
    switch (functionCode) {
    case FunctionCode::Echo:
        return 8;
    case FunctionCode::ReadParameters:
        return ParameterGroupSize * n + 7;
    case FunctionCode::WriteParameters:
        return 7;
    case FunctionCode::ReadMemory:
        return n + 11;
    case FunctionCode::WriteMemory:
        return 11;
    case FunctionCode::ReadByteItems:
        return ByteItemGroupSize * n + 7;
    case FunctionCode::ReadWordItems:
        return WordItemGroupSize * n + 7;
    case FunctionCode::ReadDWordItems:
        return DWordItemGroupSize * n + 7;
    case FunctionCode::TestMode:
        return 9;
    case FunctionCode::ReadAdtc:
        return AdtcGroupSize * n + 7;
    case FunctionCode::Unsolicited:
        return UnsolicitedReplyLength;
    // Any code not listed above gives NotAReply, which is 0.
    default:
        return NotAReply;
    }
}

} // namespace vx30
