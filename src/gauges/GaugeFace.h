#pragma once

#include "gauges/GaugeColours.h"
#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <string>

namespace vx30 {

// What every gauge kind does the same way: the fields InitGauge fills for
// all of them, the two-pixel border, the unit text, keeping the face, the
// read-out and the LastValue test.

template <class Gauge>
void InitCommonGaugeFields(Gauge& gauge, Canvas& image, uint8_t id, int16_t digits,
                           const std::string& unitText) {
    gauge.Image = &image;
    gauge.Id = ClampGaugeId(id);
    gauge.IconIndex = GaugeIconIndex(gauge.Id);
    gauge.Digits = digits;
    gauge.Bounds = image.ClipRect();
    gauge.LastValue = -1.0f;
    gauge.UnitText = unitText;
}

// A navy border two pixels wide around a face filled with the background.
void DrawFaceBorder(Canvas& image, const CanvasRect& bounds, QRgb backColor);

enum class UnitCorner { BottomRight, BottomLeft };

// The unit text in navy, regular, on the background, 4 pixels in from the
// corner of the bounds.
void DrawUnitText(Canvas& image, const CanvasRect& bounds, UnitCorner corner,
                  const std::string& text, const std::string& fontName, int32_t fontSize,
                  QRgb backColor);

// Copies the finished face (the first time creates it) and repaints.
void KeepFace(Canvas& image, QImage& face);

// The read-out text and its cell size, with the read-out font (blue, bold)
// and the background brush already set on the canvas.
struct Readout {
    std::string Text;
    int Width = 0;
    int Height = 0;
};
Readout PrepareReadout(Canvas& image, float value, int16_t digits, const std::string& fontName,
                       int32_t fontSize, QRgb backColor);

// Draws a face; false when the gauge has no image yet (InitGauge not run).
template <class Gauge, class DrawKindFace>
bool DrawFaceWith(Gauge& gauge, DrawKindFace drawKindFace) {
    if (gauge.Image == nullptr) {
        return false;
    }
    drawKindFace(*gauge.Image);
    KeepFace(*gauge.Image, gauge.Face);
    return true;
}

// SetGaugeValue's frame: when the value differs from the last one drawn,
// restore the face and draw the moving parts; repaint in any case. False
// when there is nothing to draw on (no image or no face yet).
template <class Gauge, class DrawMovingParts>
bool UpdateGaugeValue(Gauge& gauge, float value, DrawMovingParts drawMovingParts) {
    if (gauge.Image == nullptr || gauge.Face.isNull()) {
        return false;
    }
    Canvas& image = *gauge.Image;
    if (value != gauge.LastValue) {
        image.Draw(0, 0, gauge.Face);
        drawMovingParts(image);
        gauge.LastValue = value;
    }
    image.Repaint();
    return true;
}

} // namespace vx30
