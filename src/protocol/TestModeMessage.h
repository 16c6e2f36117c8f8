#pragma once

#include "protocol/LinkAddress.h"
#include "protocol/LiveTables.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

// TestMode request (code 37), test number 1: D1 = TestModeEnter (2) before a
// parameter write, TestModeLeave (3) after it.
void BuildTestMode(TxFrame& frame, const LinkAddress& address, uint8_t D1);

// Fills Test_Mode_Info (Rcv = 1, TestNo, D1, D2). False when the frame at the
// read position is not a whole TestMode reply.
bool DecodeTestMode(const RxRing& ring, LiveTables& tables);

} // namespace vx30
