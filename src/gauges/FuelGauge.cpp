#include "gauges/FuelGauge.h"

#include "gauges/GaugeFace.h"
#include "gauges/GaugeGeometry.h"

namespace vx30 {

namespace {

using namespace GaugeColours;

// A text centred on a point: half its width and height taken off.
void CentredText(Canvas& c, GaugePoint centre, const std::string& text) {
    c.TextOut(centre.X - (c.TextWidth(text) >> 1), centre.Y - (c.TextHeight(text) >> 1), text);
}

// A closed outline of a band between two radii, from angle `from`
// clockwise to angle `to`: outer arc, end radius, start radius, inner arc,
// and when asked a last line from the inner arc's end to the end radius, which
// closes a gap of a pixel where the arc and the polar point round apart.
void BandOutline(Canvas& c, const TGauge_Fuel& g, float outer, float inner, float from, float to,
                 bool closeEnd) {
    const int16_t cx = g.CenterX, cy = g.CenterY;
    const GaugePoint start = PolarPoint(cx, cy, outer, from);
    c.MoveTo(start.X, start.Y);
    c.AngleArc(cx, cy, Truncate16(outer), 180.0f - from, from - to);
    const GaugePoint end = PolarPoint(cx, cy, inner, to);
    c.LineTo(end.X, end.Y);
    c.SetPixel(end.X, end.Y, c.Pen().Color);
    c.MoveTo(start.X, start.Y);
    const GaugePoint innerStart = PolarPoint(cx, cy, inner, from);
    c.LineTo(innerStart.X, innerStart.Y);
    c.AngleArc(cx, cy, Truncate16(inner), 180.0f - from, from - to);
    if (closeEnd) {
        c.LineTo(end.X, end.Y);
    }
}

} // namespace

void InitGauge(TGauge_Fuel& g, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitCommonGaugeFields(g, image, id, digits, unitText);
    g.MinValue = minValue;
    g.MaxValue = maxValue;
    g.Divisions = divisions;
    g.MajorEvery = majorEvery;
    g.StartAngle = 45.0f;
    g.EndAngle = 135.0f;
    g.CenterX = Saturate16((g.Bounds.Left + g.Bounds.Right) >> 1);
    g.Radius = Saturate16((g.Bounds.Right - g.Bounds.Left) >> 1);
    g.CenterY = Saturate16(g.Bounds.Top + g.Radius + 6);
    g.NeedleOuter = static_cast<float>(g.Radius - 3);
    g.NeedleInner = static_cast<float>(g.Radius * 0.35);
    g.ValueFontSize = 18;
    g.ValueFontName = "Arial";
    g.UnitFontSize = 14;
    g.UnitFontName = "Arial";
    g.ScaleFontSize = 11;
    g.ScaleFontName = "Arial";
    g.BackColor = White;
}

bool DrawGaugeFace(TGauge_Fuel& g, const GaugeImageList* imageList24x24) {
    return DrawFaceWith(g, [&](Canvas& c) {
        DrawFaceBorder(c, g.Bounds, g.BackColor);
        DrawImageListPicture(c, imageList24x24, g.IconIndex, g.Bounds.Left + 4,
                             g.Bounds.Bottom - 28);
        DrawUnitText(c, g.Bounds, UnitCorner::BottomRight, g.UnitText, g.UnitFontName,
                     g.UnitFontSize, g.BackColor);

        // The band, two degrees wider than the scale on each side.
        c.SetPen(DarkGrey, 1);
        BandOutline(c, g, g.Radius, static_cast<float>(g.Radius * 0.85), g.StartAngle - 2.0f,
                    g.EndAngle + 2.0f, false);

        const float markRadius = static_cast<float>(g.Radius * 0.7);
        c.SetFont({g.ScaleFontName, g.ScaleFontSize, Red, true});
        CentredText(c, PolarPoint(g.CenterX, g.CenterY, markRadius, g.StartAngle), "E");
        c.SetFontColor(Black);
        CentredText(c, PolarPoint(g.CenterX, g.CenterY, markRadius, g.EndAngle), "F");
        c.SetFontBold(false);

        const GaugePoint hubStart = PolarPoint(g.CenterX, g.CenterY, g.NeedleInner, g.StartAngle);
        c.MoveTo(hubStart.X, hubStart.Y);
        c.SetPen(Navy, 2);
        c.AngleArc(g.CenterX, g.CenterY, Truncate16(g.NeedleInner), 180.0f - g.StartAngle,
                   g.StartAngle - g.EndAngle);
    });
}

bool SetGaugeValue(TGauge_Fuel& g, float value) {
    const float angle = MapRange(value, g.MinValue, g.MaxValue, g.StartAngle, g.EndAngle);
    return UpdateGaugeValue(g, value, [&](Canvas& c) {
        const float outer = static_cast<float>(g.Radius - 4);
        const float inner = static_cast<float>(g.Radius * 0.85 + 4);
        c.SetPen(Blue, 2);
        BandOutline(c, g, outer, inner, g.StartAngle, angle, true);
        // Fills the inside of the outline; when the middle point lies on the
        // outline itself (a value at the scale's start) nothing is filled.
        const GaugePoint middle =
            PolarPoint(g.CenterX, g.CenterY, static_cast<float>((outer + inner) * 0.5),
                       static_cast<float>((g.StartAngle + angle) * 0.5));
        c.SetBrush(Blue);
        c.FloodFill(middle.X, middle.Y, g.BackColor);

        c.SetPen(Navy, 1);
        const GaugePoint needleStart = PolarPoint(g.CenterX, g.CenterY, g.NeedleOuter, angle);
        const GaugePoint needleEnd = PolarPoint(g.CenterX, g.CenterY, g.NeedleInner, angle);
        c.MoveTo(needleStart.X, needleStart.Y);
        c.LineTo(needleEnd.X, needleEnd.Y);

        const Readout r =
            PrepareReadout(c, value, g.Digits, g.ValueFontName, g.ValueFontSize, g.BackColor);
        c.TextOut(g.CenterX - (r.Width >> 1), g.CenterY - r.Height, r.Text);
    });
}

} // namespace vx30
