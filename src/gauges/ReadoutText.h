#pragma once

#include <cstdint>
#include <string>

namespace vx30 {

// The read-out text of a gauge: the value rounded to a multiple of
// 10^digits (0 whole numbers, -1 tenths), a value exactly halfway going to
// the even multiple, then written in the shortest decimal form of at most 15
// significant digits: no exponent, no trailing zeros, no separator for whole
// numbers, a leading ASCII "-" for negatives (never "-0"). The rounding works
// on the float's exact decimal value, so 617.25 reads 617.2 and 0.15f (just
// above 0.15) reads 0.2. NaN and infinities read "NAN", "INF" and "-INF".
std::string ReadoutText(float value, int16_t digits, const std::string& decimalSeparator = ".");

// The decimal separator of the user's locale settings, as Qt reads them. (The
// core's LocaleDecimalSeparator reads the C library's locale instead.)
std::string ReadoutDecimalSeparator();

} // namespace vx30
