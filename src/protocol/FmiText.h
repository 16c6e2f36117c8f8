#pragma once

#include <cstdint>

namespace vx30 {

// Text of a J1939 failure mode identifier. Language 1 gives Traditional
// Chinese, 2 Simplified Chinese, any other value English. FMI 0..19 and 31
// have their own text; every other number reads as reserved.
const char* FmiText(uint32_t fmi, uint8_t language);

} // namespace vx30
