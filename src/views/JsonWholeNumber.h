#pragma once

#include <cstdint>
#include <string>

namespace vx30 {

// JSON whole numbers as a file wrote them. The parser keeps a number above
// the largest signed 64-bit value as unsigned; taken as signed it wraps
// (18446744073709551615 reads -1, 9223372036854775808 reads the lowest
// value), which would pass an absurd value for a small or negative one and
// name it wrongly in the reason it is refused for.

// The number as written; empty when it is no whole number.
template <typename Json> std::string WholeNumberText(const Json& number) {
    if (number.is_number_unsigned()) {
        return std::to_string(number.template get<uint64_t>());
    }
    if (number.is_number_integer()) {
        return std::to_string(number.template get<int64_t>());
    }
    return {};
}

// The number, when it is a whole number within lowest..highest.
template <typename Json>
bool WholeNumberWithin(const Json& number, int64_t lowest, int64_t highest, int64_t& value) {
    if (number.is_number_unsigned()) {
        const uint64_t unsignedValue = number.template get<uint64_t>();
        if (highest < 0 || unsignedValue > static_cast<uint64_t>(highest)) {
            return false;
        }
        value = static_cast<int64_t>(unsignedValue);
        return value >= lowest;
    }
    if (!number.is_number_integer()) {
        return false;
    }
    value = number.template get<int64_t>();
    return value >= lowest && value <= highest;
}

} // namespace vx30
