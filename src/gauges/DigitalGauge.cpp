/*
 * Sets up, draws and updates a gauge that shows only a number. InitGauge takes the bounds from the
 * canvas clip rectangle and centres the read-out in them, DrawGaugeFace paints and keeps the
 * static face, and SetGaugeValue redraws that face with the new number, so InitGauge must come
 * first.
 */
#include "gauges/DigitalGauge.h"

#include "gauges/GaugeFace.h"
#include "gauges/GaugeGeometry.h"

namespace vx30 {

void InitGauge(TGauge_Digital& g, Canvas& image, uint8_t id, int16_t digits,
               const std::string& unitText) {
    InitCommonGaugeFields(g, image, id, digits, unitText);
    g.ValueX = Saturate16((g.Bounds.Right + g.Bounds.Left) >> 1);
    g.ValueY = Saturate16((g.Bounds.Bottom + g.Bounds.Top) >> 1);
    g.ValueFontSize = 20;
    g.ValueFontName = "Arial";
    g.UnitFontSize = 14;
    g.UnitFontName = "Arial";
    g.BackColor = GaugeColours::Cream;
}

bool DrawGaugeFace(TGauge_Digital& g, const GaugeImageList* imageList24x24) {
    return DrawFaceWith(g, [&](Canvas& c) {
        DrawFaceBorder(c, g.Bounds, g.BackColor);
        DrawImageListPicture(c, imageList24x24, g.IconIndex, g.Bounds.Left + 4, g.Bounds.Top + 4);
        DrawUnitText(c, g.Bounds, UnitCorner::BottomRight, g.UnitText, g.UnitFontName,
                     g.UnitFontSize, g.BackColor);
    });
}

bool SetGaugeValue(TGauge_Digital& g, float value) {
    return UpdateGaugeValue(g, value, [&](Canvas& c) {
        const Readout r =
            PrepareReadout(c, value, g.Digits, g.ValueFontName, g.ValueFontSize, g.BackColor);
        // Half the text cell is taken off each axis: a 40 by 20 read-out centred at (50, 30)
        // starts at (30, 20).
        c.TextOut(g.ValueX - (r.Width >> 1), g.ValueY - (r.Height >> 1), r.Text);
    });
}

} // namespace vx30
