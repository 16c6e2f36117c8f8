#pragma once

#include "protocol/LinkAddress.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

// Echo request (code 8) carrying the two bytes the caller drew; the caller
// keeps them to match the answer.
void BuildEcho(TxFrame& frame, const LinkAddress& address, uint8_t r1, uint8_t r2);

// True when the reply at the read position is a whole echo answer carrying
// r1 and r2.
bool EchoReplyMatches(const RxRing& ring, uint8_t r1, uint8_t r2);

} // namespace vx30
