#include "protocol/EchoMessage.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyFields.h"
#include "protocol/TxFrameOps.h"

namespace vx30 {

void BuildEcho(TxFrame& frame, const LinkAddress& address, uint8_t r1, uint8_t r2) {
    int32_t at = WriteRequestHeader(frame, address, FunctionCode::Echo);
    frame.Bytes[at++] = r1;
    frame.Bytes[at++] = r2;
    FinishRequest(frame, at);
}

bool EchoReplyMatches(const RxRing& ring, uint8_t r1, uint8_t r2) {
    return IsWholeReply(ring, FunctionCode::Echo) && RingByte(ring, 4) == r1 &&
           RingByte(ring, 5) == r2;
}

} // namespace vx30
