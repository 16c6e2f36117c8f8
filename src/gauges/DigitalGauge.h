#pragma once

#include "gauges/GaugeColours.h"
#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace vx30 {

// A number only, centred on the face.
struct TGauge_Digital {
    Canvas* Image = nullptr; // not owned
    uint8_t Id = 1;
    int32_t IconIndex = 1;
    float LastValue = -1.0f;
    int16_t Digits = 0;
    CanvasRect Bounds;
    int16_t ValueX = 0; // centre of the read-out
    int16_t ValueY = 0;
    int32_t ValueFontSize = 20;
    std::string ValueFontName = "Arial";
    int32_t UnitFontSize = 14;
    std::string UnitFontName = "Arial";
    std::string UnitText;
    QImage Face;
    QRgb BackColor = GaugeColours::Cream;
};

void InitGauge(TGauge_Digital& gauge, Canvas& image, uint8_t id, int16_t digits,
               const std::string& unitText);
bool DrawGaugeFace(TGauge_Digital& gauge, const GaugeImageList* imageList24x24 = nullptr);
// A read-out wider than the face is drawn anyway, clipped by the image.
bool SetGaugeValue(TGauge_Digital& gauge, float value);

} // namespace vx30
