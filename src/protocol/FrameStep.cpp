#include "protocol/FrameStep.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyLength.h"
#include "serial/Crc16.h"
#include "serial/RxRingOps.h"

namespace vx30 {

namespace {

// A frame that lost its footing: skip its first byte and hunt again from the
// next one.
void Resynchronise(int32_t& DecodeStep, RxRing& ring) {
    RingDropByte(ring);
    ring.FrameLength = 0;
    DecodeStep = DecodeSteps::Hunt;
}

bool Hunt(int32_t& DecodeStep, RxRing& ring, const LinkAddress& address) {
    if (ring.Count < MinReplyLength) {
        return false;
    }
    while (ring.Count > 0 && ring.Data[ring.ReadPosition] != address.SlaveAddress) {
        RingDropByte(ring);
    }
    if (ring.Count < MinReplyLength) {
        return false;
    }
    DecodeStep = DecodeSteps::Header;
    return true;
}

// False when the start byte was dropped.
bool TestHeader(int32_t& DecodeStep, RxRing& ring, const LinkAddress& address) {
    const uint8_t code = RingByte(ring, 1);
    const uint8_t type = RingByte(ring, 2);
    const uint8_t number = RingByte(ring, 3);
    const bool addressed =
        type == (address.DeviceType | ReplyTypeBit) && number == address.DeviceNumber;
    const bool echo = code == FunctionCode::Echo && type == 0 && number == 0;
    if (!addressed && !echo) {
        Resynchronise(DecodeStep, ring);
        return false;
    }
    const int32_t length = ReplyLength(code, RingByte(ring, CountOffset));
    if (length == NotAReply || length > MaxReplyLength) {
        Resynchronise(DecodeStep, ring);
        return false;
    }
    ring.FrameLength = length;
    DecodeStep = DecodeSteps::Body;
    return true;
}

bool TestBody(int32_t& DecodeStep, RxRing& ring) {
    if (ring.Count < ring.FrameLength) {
        return false;
    }
    if (!CrcTestFrame(ring)) {
        Resynchronise(DecodeStep, ring);
        return true;
    }
    DecodeStep = DecodeSteps::Complete;
    return true;
}

} // namespace

bool FrameStep(int32_t& DecodeStep, RxRing& ring, const LinkAddress& address) {
    // Each step falls through to the next in the same call once it succeeds.
    if (DecodeStep == DecodeSteps::Hunt && !Hunt(DecodeStep, ring, address)) {
        return false;
    }
    if (DecodeStep == DecodeSteps::Header && !TestHeader(DecodeStep, ring, address)) {
        return true; // a byte was dropped: hunt again at once
    }
    if (DecodeStep == DecodeSteps::Body) {
        return TestBody(DecodeStep, ring);
    }
    return DecodeStep == DecodeSteps::Complete;
}

} // namespace vx30
