/*
 * Drawing steps the gauge kinds share: background and border, unit text, keeping the finished face
 * and preparing the read-out. Each step sets its own pen, brush or font first, and those settings
 * stay on the canvas for whatever is drawn next.
 */
#include "gauges/GaugeFace.h"

#include "gauges/ReadoutText.h"

namespace vx30 {

void DrawFaceBorder(Canvas& image, const CanvasRect& bounds, QRgb backColor) {
    image.SetPen(GaugeColours::Navy, 1);
    image.SetBrush(backColor);
    // The filled rectangle sits one pixel inside the bounds and is outlined with the navy pen.
    // FrameRect then adds the outer navy pixel, which makes the two-pixel border.
    image.Rectangle(bounds.Left + 1, bounds.Top + 1, bounds.Right - 1, bounds.Bottom - 1);
    image.SetBrush(GaugeColours::Navy);
    image.FrameRect(bounds);
}

void DrawUnitText(Canvas& image, const CanvasRect& bounds, UnitCorner corner,
                  const std::string& text, const std::string& fontName, int32_t fontSize,
                  QRgb backColor) {
    image.SetBrush(backColor);
    image.SetFont({fontName, fontSize, GaugeColours::Navy, false});
    const int w = image.TextWidth(text);
    const int h = image.TextHeight(text);
    const int x = corner == UnitCorner::BottomRight ? bounds.Right - 4 - w : bounds.Left + 4;
    image.TextOut(x, bounds.Bottom - 4 - h, text);
}

void KeepFace(Canvas& image, QImage& face) {
    face = image.Image().copy();
    image.Repaint();
}

Readout PrepareReadout(Canvas& image, float value, int16_t digits, const std::string& fontName,
                       int32_t fontSize, QRgb backColor) {
    image.SetBrush(backColor);
    image.SetFont({fontName, fontSize, GaugeColours::Blue, true});
    Readout readout;
    readout.Text = ReadoutText(value, digits, ReadoutDecimalSeparator());
    readout.Width = image.TextWidth(readout.Text);
    readout.Height = image.TextHeight(readout.Text);
    return readout;
}

} // namespace vx30
