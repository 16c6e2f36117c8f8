#pragma once

#include "gauges/GaugeColours.h"
#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace vx30 {

enum class BarAxis { Horizontal, Vertical };

// The one record layout of the two bar gauges: a framed bar filled in blue
// along a scale, with numbers and a read-out.
template <BarAxis Axis> struct BarGaugeRecord {
    Canvas* Image = nullptr; // not owned
    uint8_t Id = 1;
    int32_t IconIndex = 1;
    int16_t MajorTickLength = 0;
    int16_t MinorTickLength = 0;
    int16_t MinValue = 0;
    int16_t MaxValue = 0;
    int16_t Divisions = 1;
    int16_t MajorEvery = 1;
    int16_t ScaleFrom = 0; // pixel position (x or y) of MinValue
    int16_t ScaleTo = 0;   // of MaxValue
    float LastValue = -1.0f;
    int16_t Digits = 0;
    CanvasRect Bounds;
    CanvasRect Bar;     // frame of the bar
    int16_t ValueX = 0; // centre of the read-out
    int16_t ValueY = 0;
    int32_t ValueFontSize = 20;
    std::string ValueFontName = "Arial";
    int32_t UnitFontSize = 14;
    std::string UnitFontName = "Arial";
    std::string UnitText;
    int32_t ScaleFontSize = 11;
    std::string ScaleFontName = "Arial";
    QImage Face;
    QRgb BackColor = GaugeColours::White;
};

using TGauge_HorBar = BarGaugeRecord<BarAxis::Horizontal>; // fills left to right
using TGauge_VerBar = BarGaugeRecord<BarAxis::Vertical>;   // fills bottom to top

void InitGauge(TGauge_HorBar& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);
void InitGauge(TGauge_VerBar& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);
bool DrawGaugeFace(TGauge_HorBar& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool DrawGaugeFace(TGauge_VerBar& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool SetGaugeValue(TGauge_HorBar& gauge, float value);
bool SetGaugeValue(TGauge_VerBar& gauge, float value);

} // namespace vx30
