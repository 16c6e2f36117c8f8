#pragma once

#include "gauges/GaugeColours.h"
#include "platform/Canvas.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace vx30 {

enum class DialKind { Sweep270, Sweep225, Sweep120, Sweep90, Fuel };

// The one record layout of the four needle dials and the fuel gauge: a
// plain record, one distinct type per kind so each kind has its own
// InitGauge, DrawGaugeFace and SetGaugeValue.
template <DialKind Kind> struct DialGaugeRecord {
    Canvas* Image = nullptr; // not owned
    uint8_t Id = 1;
    int32_t IconIndex = 1; // picture in ImageList24x24
    int16_t CenterX = 0;
    int16_t CenterY = 0;
    int16_t Radius = 0;       // of the scale arc
    float NeedleOuter = 0.0f; // radius where the needle starts
    float NeedleInner = 0.0f; // where it ends; also the centre decoration's radius
    int16_t MinValue = 0;
    int16_t MaxValue = 0;
    int16_t Divisions = 1;
    int16_t MajorEvery = 1;
    float StartAngle = 0.0f; // of MinValue, 0 = 9 o'clock, growing clockwise
    float EndAngle = 0.0f;   // of MaxValue
    float LastValue = -1.0f; // -1 until the first drawing
    int16_t Digits = 0;      // the read-out is rounded to 10^Digits
    CanvasRect Bounds;
    int32_t ValueFontSize = 18;
    std::string ValueFontName = "Arial";
    int32_t UnitFontSize = 14;
    std::string UnitFontName = "Arial";
    std::string UnitText;
    int32_t ScaleFontSize = 11;
    std::string ScaleFontName = "Arial";
    QImage Face; // the finished face, made by the first DrawGaugeFace
    QRgb BackColor = GaugeColours::White;
};

} // namespace vx30
