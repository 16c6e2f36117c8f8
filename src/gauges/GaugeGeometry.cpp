/*
 * Converts the gauges' floating-point geometry to 16-bit pixels. Round16 and Truncate16 share one
 * saturating step, PolarPoint places points around a centre, and MapRange turns a reading into a
 * position on a scale.
 */
#include "gauges/GaugeGeometry.h"

#include <cmath>

namespace vx30 {

namespace {

constexpr double DegreesToRadians = 0.017453;

int16_t SaturateDouble(double value) {
    // NaN is caught first because it fails both range comparisons below.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= INT16_MIN) {
        return INT16_MIN;
    }
    if (value >= INT16_MAX) {
        return INT16_MAX;
    }
    return static_cast<int16_t>(value);
}

} // namespace

// nearbyint rounds in the current rounding mode, which the program never
// changes from round-to-nearest-even.
int16_t Round16(double value) {
    return SaturateDouble(std::nearbyint(value));
}

int16_t Truncate16(double value) {
    return SaturateDouble(std::trunc(value));
}

int16_t Saturate16(int32_t value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN
                                                  : (value > INT16_MAX ? INT16_MAX : value));
}

GaugePoint PolarPoint(int16_t cx, int16_t cy, float radius, float angle) {
    const double a = angle * DegreesToRadians;
    // Subtracting puts angle 0 to the left of the centre and angle 90 above it, since screen y
    // grows downward; radius 10 at angle 90 gives (cx, cy - 10).
    return {Saturate16(cx - Round16(std::cos(a) * radius)),
            Saturate16(cy - Round16(std::sin(a) * radius))};
}

float MapRange(float value, float inMin, float inMax, float outMin, float outMax) {
    // The test is written as a negation so that a NaN bound also yields outMin.
    if (!(inMax > inMin)) {
        return outMin;
    }
    float v = value;
    if (std::isnan(v) || v < inMin) {
        v = inMin;
    } else if (v > inMax) {
        v = inMax;
    }
    return static_cast<float>(static_cast<double>(outMin) +
                              (static_cast<double>(v) - inMin) *
                                  (static_cast<double>(outMax) - outMin) /
                                  (static_cast<double>(inMax) - inMin));
}

} // namespace vx30
