#pragma once

#include "gauges/GaugeColours.h"
#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace vx30 {

// A thermometer: bulb and tube on the left, a red column rising along a
// vertical scale, the read-out on the right.
struct TGauge_Temperature {
    Canvas* Image = nullptr; // not owned
    uint8_t Id = 1;
    int32_t IconIndex = 1;
    int16_t BulbX = 0;
    int16_t BulbY = 0;
    int16_t BulbRadius = 0; // of the bulb outline
    int16_t TubeRadius = 0; // half width of the tube, radius of the red ball
    int16_t MajorTickLength = 0;
    int16_t MinorTickLength = 0;
    int16_t MinValue = 0;
    int16_t MaxValue = 0;
    int16_t Divisions = 1;
    int16_t MajorEvery = 1;
    int16_t ScaleBottom = 0; // pixel row of MinValue
    int16_t ScaleTop = 0;    // pixel row of MaxValue
    float LastValue = -1.0f;
    int16_t Digits = 0;
    CanvasRect Bounds;
    CanvasRect Column;  // the red column; its top follows the value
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

void InitGauge(TGauge_Temperature& gauge, Canvas& image, uint8_t id, int16_t minValue,
               int16_t maxValue, int16_t divisions, int16_t majorEvery, int16_t digits,
               const std::string& unitText);
bool DrawGaugeFace(TGauge_Temperature& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool SetGaugeValue(TGauge_Temperature& gauge, float value);

} // namespace vx30
