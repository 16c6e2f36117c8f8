#pragma once

#include <cmath>
#include <cstdint>

namespace vx30 {

// Nearest whole number, halves to the even neighbour (the default rounding
// mode, which the program never changes).
inline int32_t RoundToEven(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}
inline int32_t RoundToEven(float value) {
    return static_cast<int32_t>(std::nearbyintf(value));
}

} // namespace vx30
