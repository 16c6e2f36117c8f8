/*
 * Builds and paints a thermometer gauge kept in a TGauge_Temperature. InitGauge fills the common
 * fields, then derives every position from Bounds. DrawGaugeFace paints the fixed face (outline,
 * red ball, channel, scale and labels) through DrawFaceWith. SetGaugeValue repaints the red column
 * and the read-out through UpdateGaugeValue. Both drawing calls read the geometry InitGauge
 * stores, so it has to run first, and SetGaugeValue rewrites Column.Top on every call.
 */
#include "gauges/TemperatureGauge.h"

#include "gauges/GaugeFace.h"
#include "gauges/GaugeGeometry.h"
#include "gauges/GaugeScales.h"

namespace vx30 {

using namespace GaugeColours;

void InitGauge(TGauge_Temperature& g, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitCommonGaugeFields(g, image, id, digits, unitText);
    g.MinValue = minValue;
    g.MaxValue = maxValue;
    g.Divisions = divisions;
    g.MajorEvery = majorEvery;

    const int32_t L = g.Bounds.Left, T = g.Bounds.Top, R = g.Bounds.Right, B = g.Bounds.Bottom;
    const int32_t H = B - T;
    // A 200-pixel-high box gives BulbRadius Truncate16(20.0) = 20 and TubeRadius Truncate16(14.14)
    // = 14; the shifts below then make long ticks of 10 and short ones of 5.
    g.BulbRadius = Truncate16(H * 0.1);
    // 0.707 is about cos 45 degrees, so the walls drawn up from the bulb's 45 and 135 degree
    // points stand about TubeRadius either side of BulbX, where the ends of the tube's round top
    // meet them.
    g.TubeRadius = Truncate16(g.BulbRadius * 0.707);
    g.BulbX = Saturate16(L + g.BulbRadius + 5);
    g.BulbY = Saturate16(B - g.BulbRadius - 5);
    g.ScaleBottom = Saturate16(g.BulbY - g.BulbRadius);
    g.ScaleTop = Saturate16(T + g.TubeRadius + 5);
    g.MajorTickLength = Saturate16(g.BulbRadius >> 1);
    g.MinorTickLength = Saturate16(g.BulbRadius >> 2);
    // Midway between R and a point two bulb radii right of the bulb centre: BulbX 25, R 160 and
    // BulbRadius 20 give (25 + 160 + 40) / 2 = 112.
    g.ValueX = Saturate16((g.BulbX + R + 2 * g.BulbRadius) / 2);
    g.ValueY = Saturate16(H >> 1);
    // The column is not centred on the bulb: its edges come from the tube's
    // 60 and 120 degree points, the left one moved in by a pixel.
    g.Column.Left = PolarPoint(g.BulbX, g.BulbY, g.TubeRadius, 60.0f).X + 1;
    g.Column.Top = g.ScaleTop;
    g.Column.Right = PolarPoint(g.BulbX, g.BulbY, g.TubeRadius, 120.0f).X;
    g.Column.Bottom = g.ScaleBottom;

    g.ValueFontSize = 20;
    g.ValueFontName = "Arial";
    g.UnitFontSize = 14;
    g.UnitFontName = "Arial";
    g.ScaleFontSize = 11;
    g.ScaleFontName = "Arial";
    g.BackColor = White;
}

bool DrawGaugeFace(TGauge_Temperature& g, const GaugeImageList* imageList24x24) {
    return DrawFaceWith(g, [&](Canvas& c) {
        DrawFaceBorder(c, g.Bounds, g.BackColor);
        DrawImageListPicture(c, imageList24x24, g.IconIndex, g.Bounds.Right - 30, g.Bounds.Top + 4);
        DrawUnitText(c, g.Bounds, UnitCorner::BottomRight, g.UnitText, g.UnitFontName,
                     g.UnitFontSize, g.BackColor);

        // Bulb outline, open at the top, then the tube walls and its round top.
        c.SetPen(DarkGrey, 1);
        c.SetBrush(g.BackColor);
        const GaugePoint p45 = PolarPoint(g.BulbX, g.BulbY, g.BulbRadius, 45.0f);
        c.MoveTo(p45.X, p45.Y);
        c.AngleArc(g.BulbX, g.BulbY, g.BulbRadius, 135.0f, 270.0f);
        c.MoveTo(p45.X, p45.Y);
        // The walls stop one row above ScaleTop, the row the tube's round top is centred on.
        c.LineTo(p45.X, g.ScaleTop - 1);
        const GaugePoint p135 = PolarPoint(g.BulbX, g.BulbY, g.BulbRadius, 135.0f);
        c.MoveTo(p135.X, p135.Y);
        c.LineTo(p135.X, g.ScaleTop - 1);
        c.AngleArc(g.BulbX, g.ScaleTop, g.TubeRadius, 0.0f, 180.0f);

        // The red ball and the navy channel the column rises in.
        c.SetPenColor(Navy);
        c.SetBrush(Red);
        c.Ellipse(g.BulbX - g.TubeRadius, g.BulbY - g.TubeRadius, g.BulbX + g.TubeRadius,
                  g.BulbY + g.TubeRadius);
        const GaugePoint q60 = PolarPoint(g.BulbX, g.BulbY, g.TubeRadius, 60.0f);
        c.MoveTo(q60.X, q60.Y);
        c.LineTo(q60.X, g.ScaleTop - 1);
        const GaugePoint q120 = PolarPoint(g.BulbX, g.BulbY, g.TubeRadius, 120.0f);
        c.LineTo(q120.X, g.ScaleTop - 1);
        c.LineTo(q120.X, q120.Y + 1);

        // The neck between ball and column.
        c.FillRect({g.Column.Left, g.ScaleBottom, g.Column.Right,
                    Truncate16(g.BulbY - g.TubeRadius * 0.866 + 1)});

        const int16_t scaleX = Saturate16(g.BulbX + g.BulbRadius);
        DrawVScale(c, scaleX, g.ScaleBottom, g.ScaleTop, g.Divisions, g.MajorEvery,
                   g.MajorTickLength, g.MinorTickLength);
        // Labels draw with whatever brush and font are set, so the face colour is put back first;
        // the ticks above took the navy pen still set.
        c.SetBrush(g.BackColor);
        c.SetFont({g.ScaleFontName, g.ScaleFontSize, Black, false});
        DrawVScaleLabels(c, scaleX, g.ScaleBottom, g.ScaleTop, g.Divisions, g.MajorEvery,
                         g.MinValue, g.MaxValue, g.MajorTickLength + 2);
    });
}

bool SetGaugeValue(TGauge_Temperature& g, float value) {
    return UpdateGaugeValue(g, value, [&](Canvas& c) {
        // Only the top moves, to the row between ScaleBottom (MinValue) and ScaleTop (MaxValue)
        // that the value maps to; the sides and bottom keep InitGauge's values.
        g.Column.Top = Round16(MapRange(value, g.MinValue, g.MaxValue, g.ScaleBottom, g.ScaleTop));
        c.SetBrush(Red);
        c.FillRect(g.Column);

        const Readout r =
            PrepareReadout(c, value, g.Digits, g.ValueFontName, g.ValueFontSize, g.BackColor);
        // Halving the measured width and height centres the text on (ValueX, ValueY).
        c.TextOut(g.ValueX - (r.Width >> 1), g.ValueY - (r.Height >> 1), r.Text);
    });
}

} // namespace vx30
