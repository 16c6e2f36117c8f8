#pragma once

#include <cstdint>

namespace vx30 {

struct GaugePoint {
    int16_t X = 0;
    int16_t Y = 0;
};

// The two conversions to pixels. Both saturate at the 16-bit range and take
// NaN as 0, so no input can make the conversion itself undefined.
// Nearest integer, a value exactly halfway going to the even neighbour.
int16_t Round16(double value);
// Toward zero.
int16_t Truncate16(double value);
// An int result brought into the 16-bit range.
int16_t Saturate16(int32_t value);

// The point at `radius` pixels from (cx, cy) in the gauges' own angle
// convention: 0 is 9 o'clock, 90 is 12 o'clock, growing clockwise on the
// screen. Degrees are turned into radians with the factor 0.017453.
GaugePoint PolarPoint(int16_t cx, int16_t cy, float radius, float angle);

// Clamps value to [inMin, inMax] and maps it linearly onto [outMin, outMax]
// (which may run downward). A NaN value counts as inMin; an empty input
// range gives outMin.
float MapRange(float value, float inMin, float inMax, float outMin, float outMax);

} // namespace vx30
