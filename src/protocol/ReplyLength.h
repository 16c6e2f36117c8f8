#pragma once

#include <cstdint>

namespace vx30 {

constexpr int32_t NotAReply = 0;

// Total length of a reply, CRC included, from its function code and the byte
// at offset 4 (the count, or a data byte for the fixed-length replies).
// NotAReply for a code no reply carries. The framing's upper limit is applied
// by the caller.
int32_t ReplyLength(uint8_t functionCode, uint8_t countByte);

} // namespace vx30
