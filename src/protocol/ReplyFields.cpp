/*
 * Decides whether the frame at the ring's read position is a complete reply carrying one given
 * function code.
 */
#include "protocol/ReplyFields.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyLength.h"

namespace vx30 {

bool IsWholeReply(const RxRing& ring, uint8_t functionCode) {
    // Bytes 1 and CountOffset are read only after the frame is known to fit the framing limits and
    // to lie within the buffered Count.
    if (ring.FrameLength < MinReplyLength || ring.FrameLength > MaxReplyLength ||
        ring.FrameLength > ring.Count) {
        return false;
    }
    return RingByte(ring, 1) == functionCode &&
           ReplyLength(functionCode, RingByte(ring, CountOffset)) == ring.FrameLength;
}

} // namespace vx30
