#pragma once

#include "protocol/LinkAddress.h"
#include "serial/RxRing.h"

#include <cstdint>

namespace vx30 {

// DecodeStep values of the receive framing.
namespace DecodeSteps {
constexpr int32_t Hunt = 0;     // looking for the slave address
constexpr int32_t Header = 1;   // start byte found, header to be tested
constexpr int32_t Body = 2;     // length known, waiting for the whole frame
constexpr int32_t Complete = 3; // a reply with a good CRC lies at the read position
} // namespace DecodeSteps

// One step of the receive framing over the ring. True: call again at once
// (a reply is complete, DecodeStep 3, or bytes were dropped and the hunt goes
// on). False: wait for more bytes. After dispatching a complete reply the
// caller consumes it (RingConsumeFrame) and sets DecodeStep back to 0.
bool FrameStep(int32_t& DecodeStep, RxRing& ring, const LinkAddress& address);

} // namespace vx30
