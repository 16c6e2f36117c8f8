/*
 * Builds the TestMode request frame and decodes its reply into the live tables' Test_Mode_Info.
 */
#include "protocol/TestModeMessage.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyFields.h"
#include "protocol/TxFrameOps.h"

namespace vx30 {

void BuildTestMode(TxFrame& frame, const LinkAddress& address, uint8_t D1) {
    // The header is followed by the test number, D1 and a zero byte, so the CRC covers the header
    // plus three bytes.
    int32_t at = WriteRequestHeader(frame, address, FunctionCode::TestMode);
    frame.Bytes[at++] = TestModeNumber;
    frame.Bytes[at++] = D1;
    frame.Bytes[at++] = 0;
    FinishRequest(frame, at);
}

bool DecodeTestMode(const RxRing& ring, LiveTables& tables) {
    if (!IsWholeReply(ring, FunctionCode::TestMode)) {
        return false;
    }
    TestModeInfo& info = tables.Test_Mode_Info;
    // Rcv marks that a reply arrived. The other fields copy reply bytes 4 to 6, read in place from
    // the ring.
    info.Rcv = 1;
    info.TestNo = RingByte(ring, 4);
    info.D1 = RingByte(ring, 5);
    info.D2 = RingByte(ring, 6);
    return true;
}

} // namespace vx30
