#include "gauges/BarGauges.h"

#include "gauges/GaugeFace.h"
#include "gauges/GaugeGeometry.h"
#include "gauges/GaugeScales.h"

namespace vx30 {

namespace {

using namespace GaugeColours;

template <BarAxis Axis>
void InitBar(BarGaugeRecord<Axis>& g, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
             int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitCommonGaugeFields(g, image, id, digits, unitText);
    g.MinValue = minValue;
    g.MaxValue = maxValue;
    g.Divisions = divisions;
    g.MajorEvery = majorEvery;

    const int32_t L = g.Bounds.Left, T = g.Bounds.Top, R = g.Bounds.Right, B = g.Bounds.Bottom;
    const int32_t W = R - L, H = B - T;
    if constexpr (Axis == BarAxis::Horizontal) {
        g.MajorTickLength = Truncate16((H - 10) * 0.25 * 0.25);
        g.MinorTickLength = Saturate16(g.MajorTickLength >> 1);
        g.Bar = {L + 10, T + 5, R - 20, 4 * g.MajorTickLength + T + 5};
        g.ScaleFrom = Saturate16(g.Bar.Left);
        g.ScaleTo = Saturate16(g.Bar.Right);
        g.ValueX = Saturate16((R + L) >> 1);
        g.ValueY = Saturate16((B + g.Bar.Bottom + 2 * g.MajorTickLength) / 2);
    } else {
        g.MajorTickLength = Saturate16((W - 10) >> 5);
        g.MinorTickLength = Saturate16(g.MajorTickLength >> 1);
        g.Bar = {L + 5, T + 14, ((W - 10) >> 3) + L + 5, B - 14};
        g.ScaleFrom = Saturate16(g.Bar.Bottom);
        g.ScaleTo = Saturate16(g.Bar.Top);
        g.ValueX = Saturate16((R + g.Bar.Right + 4 * g.MajorTickLength) >> 1);
        g.ValueY = Saturate16((B + T) >> 1);
    }

    g.ValueFontSize = 20;
    g.ValueFontName = "Arial";
    g.UnitFontSize = 14;
    g.UnitFontName = "Arial";
    g.ScaleFontSize = 11;
    g.ScaleFontName = "Arial";
    g.BackColor = White;
}

template <BarAxis Axis> bool DrawBarFace(BarGaugeRecord<Axis>& g, const GaugeImageList* imageList) {
    return DrawFaceWith(g, [&](Canvas& c) {
        const CanvasRect& b = g.Bar;
        DrawFaceBorder(c, g.Bounds, g.BackColor);
        if constexpr (Axis == BarAxis::Horizontal) {
            DrawImageListPicture(c, imageList, g.IconIndex, g.Bounds.Left + 4,
                                 g.Bounds.Bottom - 30);
        } else {
            DrawImageListPicture(c, imageList, g.IconIndex, g.Bounds.Right - 30, g.Bounds.Top + 4);
        }
        DrawUnitText(c, g.Bounds, UnitCorner::BottomRight, g.UnitText, g.UnitFontName,
                     g.UnitFontSize, g.BackColor);

        // Ticks into the bar from both long edges, the frame, and a third
        // scale beside the bar that carries the numbers.
        c.SetPen(DarkGrey, 1);
        c.SetBrush(DarkGrey);
        const int16_t major = g.MajorTickLength, minor = g.MinorTickLength;
        const int16_t negMajor = Saturate16(-major), negMinor = Saturate16(-minor);
        if constexpr (Axis == BarAxis::Horizontal) {
            DrawHScale(c, Saturate16(b.Top), g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery,
                       major, minor);
            DrawHScale(c, Saturate16(b.Bottom), g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery,
                       negMajor, negMinor);
        } else {
            DrawVScale(c, Saturate16(b.Left), g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery,
                       major, minor);
            DrawVScale(c, Saturate16(b.Right), g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery,
                       negMajor, negMinor);
        }
        c.FrameRect({b.Left, b.Top, b.Right + 1, b.Bottom + 1});

        const float labelOffset = major + 2.0f;
        if constexpr (Axis == BarAxis::Horizontal) {
            const int16_t y = Saturate16(b.Bottom + 4);
            DrawHScale(c, y, g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery, major, minor);
            c.SetBrush(g.BackColor);
            c.SetFont({g.ScaleFontName, g.ScaleFontSize, Black, false});
            DrawHScaleLabels(c, y, g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery, g.MinValue,
                             g.MaxValue, labelOffset);
        } else {
            const int16_t x = Saturate16(b.Right + 4);
            DrawVScale(c, x, g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery, major, minor);
            c.SetBrush(g.BackColor);
            c.SetFont({g.ScaleFontName, g.ScaleFontSize, Black, false});
            DrawVScaleLabels(c, x, g.ScaleFrom, g.ScaleTo, g.Divisions, g.MajorEvery, g.MinValue,
                             g.MaxValue, labelOffset);
        }
    });
}

template <BarAxis Axis> bool SetBarValue(BarGaugeRecord<Axis>& g, float value) {
    return UpdateGaugeValue(g, value, [&](Canvas& c) {
        const CanvasRect& b = g.Bar;
        c.SetBrush(Blue);
        if constexpr (Axis == BarAxis::Horizontal) {
            const float x = MapRange(value, g.MinValue, g.MaxValue, g.ScaleFrom, g.ScaleTo);
            c.FillRect({b.Left + 1, b.Top + 1, Round16(x), b.Bottom});
        } else {
            // Starts one row above the bottom edge, so the minimum shows one
            // filled row; the maximum covers the frame's top line.
            const float y = MapRange(value, g.MinValue, g.MaxValue, g.ScaleFrom - 1, g.ScaleTo);
            c.FillRect({b.Left + 1, Round16(y), b.Right, b.Bottom});
        }

        const Readout r =
            PrepareReadout(c, value, g.Digits, g.ValueFontName, g.ValueFontSize, g.BackColor);
        c.TextOut(g.ValueX - (r.Width >> 1), g.ValueY - (r.Height >> 1), r.Text);
    });
}

} // namespace

void InitGauge(TGauge_HorBar& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitBar(gauge, image, id, minValue, maxValue, divisions, majorEvery, digits, unitText);
}
void InitGauge(TGauge_VerBar& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitBar(gauge, image, id, minValue, maxValue, divisions, majorEvery, digits, unitText);
}
bool DrawGaugeFace(TGauge_HorBar& gauge, const GaugeImageList* imageList24x24) {
    return DrawBarFace(gauge, imageList24x24);
}
bool DrawGaugeFace(TGauge_VerBar& gauge, const GaugeImageList* imageList24x24) {
    return DrawBarFace(gauge, imageList24x24);
}
bool SetGaugeValue(TGauge_HorBar& gauge, float value) {
    return SetBarValue(gauge, value);
}
bool SetGaugeValue(TGauge_VerBar& gauge, float value) {
    return SetBarValue(gauge, value);
}

} // namespace vx30
