#pragma once

#include "views/MeterFeed.h"

#include <cstdint>

namespace vx30 {

// The scales of the meter page's sixteen gauges as plain numbers: the drawn
// page (draw/MeterPage) and the web page's SVG gauges both take them from
// here, so a browser shows the same ranges, units and colours as the
// program.

enum class MeterGaugeKind {
    Dial270,       // needle dial sweeping 270 degrees
    Dial225,       // 225 degrees
    Dial120,       // 120 degrees, the arc's centre below the face
    Dial90,        // a quarter circle
    Fuel,          // the fuel dial with E and F
    Temperature,   // thermometer with a red column
    HorizontalBar, // blue bar filling left to right
    VerticalBar,   // blue bar filling bottom to top
    Digital,       // a number only
};

struct MeterGaugeScale {
    MeterGaugeKind Kind;
    int16_t MinValue;
    int16_t MaxValue;
    int16_t Divisions; // ticks are Divisions + 1; 0 for a digital gauge
    int16_t MajorEvery;
    int16_t Digits; // the read-out is rounded to 10^Digits
    const char* UnitText;
    uint32_t Background; // 0xRRGGBB of the face
};

inline constexpr uint32_t MeterFaceWhite = 0xFFFFFF;
inline constexpr uint32_t MeterFaceLightYellow = 0xFFFFC8;
inline constexpr uint32_t MeterFaceCream = 0xFFFBF0;
inline constexpr uint32_t MeterFaceMoneyGreen = 0xC0DCC0;

// Entry n - 1 for gauge n, in MeterGaugeValues' order.
inline constexpr MeterGaugeScale MeterGaugeScales[MeterGaugeCount] = {
    {MeterGaugeKind::Dial225, 0, 9000, 9, 3, -1, "RPM", MeterFaceWhite},
    {MeterGaugeKind::Temperature, 0, 120, 8, 2, 0, "℃", MeterFaceLightYellow},
    {MeterGaugeKind::Dial120, 6, 30, 10, 2, -1, "Vdc", MeterFaceWhite},
    {MeterGaugeKind::Dial120, 6, 30, 10, 2, -1, "Vdc", MeterFaceWhite},
    {MeterGaugeKind::HorizontalBar, 0, 500, 10, 2, 0, "kPa", MeterFaceWhite},
    {MeterGaugeKind::HorizontalBar, 0, 1000, 10, 2, 0, "kPa", MeterFaceWhite},
    {MeterGaugeKind::Temperature, 0, 200, 10, 2, 0, "℃", MeterFaceLightYellow},
    {MeterGaugeKind::VerticalBar, 0, 125, 10, 2, 0, "%", MeterFaceLightYellow},
    {MeterGaugeKind::Dial90, 0, 100, 10, 2, 0, "%", MeterFaceWhite},
    {MeterGaugeKind::Digital, 0, 0, 0, 0, -1, "L/H", MeterFaceCream},
    {MeterGaugeKind::Digital, 0, 0, 0, 0, -1, "Hours", MeterFaceMoneyGreen},
    {MeterGaugeKind::Dial270, 0, 200, 10, 2, 0, "KM/H", MeterFaceWhite},
    {MeterGaugeKind::Digital, 0, 0, 0, 0, -1, "KM", MeterFaceCream},
    {MeterGaugeKind::Digital, 0, 0, 0, 0, -1, "KM", MeterFaceMoneyGreen},
    {MeterGaugeKind::Fuel, 0, 100, 10, 2, -1, "%", MeterFaceWhite},
    {MeterGaugeKind::Digital, 0, 0, 0, 0, 0, "KM", MeterFaceCream},
};

// Where a needle dial's (or the fuel dial's) scale begins (MinValue) and ends (MaxValue), in
// the gauges' angle convention: 0 is 9 o'clock, growing clockwise. The
// drawn dials set the same angles in InitGauge.
struct MeterDialSweep {
    float StartAngle;
    float EndAngle;
};

constexpr MeterDialSweep DialSweepOf(MeterGaugeKind kind) {
    switch (kind) {
    case MeterGaugeKind::Dial270:
        return {-45.0f, 225.0f};
    case MeterGaugeKind::Dial225:
        return {-45.0f, 180.0f};
    case MeterGaugeKind::Dial120:
        return {30.0f, 150.0f};
    case MeterGaugeKind::Dial90:
        return {0.0f, 90.0f};
    case MeterGaugeKind::Fuel:
        return {45.0f, 135.0f};
    default:
        return {0.0f, 0.0f};
    }
}

// The stable name of a kind, as the web page knows it.
constexpr const char* MeterGaugeKindName(MeterGaugeKind kind) {
    switch (kind) {
    case MeterGaugeKind::Dial270:
        return "dial270";
    case MeterGaugeKind::Dial225:
        return "dial225";
    case MeterGaugeKind::Dial120:
        return "dial120";
    case MeterGaugeKind::Dial90:
        return "dial90";
    case MeterGaugeKind::Fuel:
        return "fuel";
    case MeterGaugeKind::Temperature:
        return "temperature";
    case MeterGaugeKind::HorizontalBar:
        return "hbar";
    case MeterGaugeKind::VerticalBar:
        return "vbar";
    case MeterGaugeKind::Digital:
        return "digital";
    }
    return "digital";
}

} // namespace vx30
