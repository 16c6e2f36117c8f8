#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

// How the program writes numbers for people to read. The decimal separator
// is passed in (the caller reads the user's locale once at start), so the
// texts do not depend on the process's locale.

// Decimal digits, "-" in front of negatives.
std::string IntegerText(int64_t value);

// Rounded to 15 significant digits (ties to even on the exact binary value),
// then the shortest fixed-point form: no exponent, no trailing zeros, no
// separator for whole numbers. 0.1 + 0.2 reads 0.3, 13.6 reads 13.6, -0.0
// reads 0. Infinities and NaN read INF, -INF and NAN.
std::string GeneralText(double value, std::string_view decimalSeparator);

// The nearest whole number, an exact half going to the even neighbour.
double RoundHalfEven(double value);

// value times 10^decimals (in binary floating point, with its error) rounded
// half-even, divided again: a tie is a product exactly halfway in binary.
// 0.25 gives 0.2, 0.75 gives 0.8, 0.125 to two decimals 0.12. A negative
// count rounds to tens, hundreds, ...
double RoundToDecimals(double value, int decimals);

// RoundToDecimals, shown in the general form.
std::string RoundedText(double value, int decimals, std::string_view decimalSeparator);

// The decimal separator of the current C locale (localeconv), "." when the
// locale gives none. Call once, after setlocale(LC_ALL, "").
std::string LocaleDecimalSeparator();

} // namespace vx30
