#include "gauges/DialGauges.h"

#include "gauges/GaugeFace.h"
#include "gauges/GaugeGeometry.h"
#include "gauges/GaugeScales.h"

#include <algorithm>

namespace vx30 {

namespace {

using namespace GaugeColours;

template <DialKind Kind>
void InitDial(DialGaugeRecord<Kind>& g, Canvas& image, uint8_t id, int16_t minValue,
              int16_t maxValue, int16_t divisions, int16_t majorEvery, int16_t digits,
              const std::string& unitText) {
    InitCommonGaugeFields(g, image, id, digits, unitText);
    g.MinValue = minValue;
    g.MaxValue = maxValue;
    g.Divisions = divisions;
    g.MajorEvery = majorEvery;

    const int32_t L = g.Bounds.Left, T = g.Bounds.Top, R = g.Bounds.Right, B = g.Bounds.Bottom;
    const int32_t W = R - L, H = B - T;
    if constexpr (Kind == DialKind::Sweep270 || Kind == DialKind::Sweep225) {
        g.StartAngle = -45.0f;
        g.EndAngle = Kind == DialKind::Sweep270 ? 225.0f : 180.0f;
        g.CenterX = Saturate16((L + R) >> 1);
        g.CenterY = Saturate16((T + B) >> 1);
        g.Radius = Saturate16(std::min(g.CenterX, g.CenterY) - 6);
        g.NeedleOuter = static_cast<float>(g.Radius * 0.95);
        g.NeedleInner = static_cast<float>((g.Radius >> 3) + 1);
    } else if constexpr (Kind == DialKind::Sweep120) {
        g.StartAngle = 30.0f;
        g.EndAngle = 150.0f;
        g.CenterX = Saturate16((L + R) >> 1);
        g.Radius = Saturate16(W >> 1);
        g.CenterY = Saturate16(T + g.Radius + 6);
        g.NeedleOuter = static_cast<float>(g.Radius * 0.95);
        g.NeedleInner = static_cast<float>(g.Radius * 0.4);
    } else {
        static_assert(Kind == DialKind::Sweep90);
        g.StartAngle = 0.0f;
        g.EndAngle = 90.0f;
        g.CenterX = Saturate16(R - 20);
        g.CenterY = Saturate16(B - 12);
        g.Radius = Saturate16(std::min(H - 18, W - 26));
        g.NeedleOuter = static_cast<float>(g.Radius * 0.95);
        g.NeedleInner = static_cast<float>(g.Radius * 0.15);
    }

    g.ValueFontSize = 18;
    g.ValueFontName = "Arial";
    g.UnitFontSize = 14;
    g.UnitFontName = "Arial";
    g.ScaleFontSize = 11;
    g.ScaleFontName = "Arial";
    g.BackColor = White;
}

// An arc on the screen from angle `from` clockwise to angle `to`, both in the
// gauges' convention, starting with a move to its first point.
template <DialKind Kind>
void ArcBetween(Canvas& c, const DialGaugeRecord<Kind>& g, float radius, float from, float to) {
    const GaugePoint start = PolarPoint(g.CenterX, g.CenterY, radius, from);
    c.MoveTo(start.X, start.Y);
    c.AngleArc(g.CenterX, g.CenterY, Truncate16(radius), 180.0f - from, from - to);
}

template <DialKind Kind>
bool DrawDialFace(DialGaugeRecord<Kind>& g, const GaugeImageList* imageList) {
    return DrawFaceWith(g, [&](Canvas& c) {
        const int32_t L = g.Bounds.Left, T = g.Bounds.Top, B = g.Bounds.Bottom;
        DrawFaceBorder(c, g.Bounds, g.BackColor);

        int iconX = L + 4, iconY = T + 4;
        if constexpr (Kind == DialKind::Sweep120) {
            iconY = B - 28;
        } else if constexpr (Kind == DialKind::Sweep90) {
            iconX = Truncate16(g.CenterX - static_cast<double>(g.NeedleInner) - 30);
            iconY = Truncate16(g.CenterY - static_cast<double>(g.NeedleInner) - 30);
        }
        DrawImageListPicture(c, imageList, g.IconIndex, iconX, iconY);

        DrawUnitText(c, g.Bounds,
                     Kind == DialKind::Sweep90 ? UnitCorner::BottomLeft : UnitCorner::BottomRight,
                     g.UnitText, g.UnitFontName, g.UnitFontSize, g.BackColor);

        c.SetPen(DarkGrey, 2);
        ArcBetween(c, g, g.Radius, g.StartAngle, g.EndAngle);
        DrawArcScale(c, g.CenterX, g.CenterY, g.StartAngle, g.EndAngle, g.Radius, g.Divisions,
                     g.MajorEvery, 0.9f, 0.95f);

        c.SetFont({g.ScaleFontName, g.ScaleFontSize, Black, false});
        const float numberFactor = Kind == DialKind::Sweep90 ? 0.8f : 0.75f;
        DrawArcScaleLabels(c, g.CenterX, g.CenterY, g.StartAngle, g.EndAngle, g.Radius, g.Divisions,
                           g.MajorEvery, g.MinValue, g.MaxValue, numberFactor);

        if constexpr (Kind == DialKind::Sweep270 || Kind == DialKind::Sweep225) {
            // A filled hub; the pen keeps its width of 2.
            c.SetPenColor(Navy);
            c.SetBrush(Navy);
            const double r = g.NeedleInner;
            c.Ellipse(Truncate16(g.CenterX - r), Truncate16(g.CenterY - r),
                      Truncate16(g.CenterX + r), Truncate16(g.CenterY + r));
        } else {
            c.SetPen(Navy, 2);
            ArcBetween(c, g, g.NeedleInner, g.StartAngle, g.EndAngle);
            if constexpr (Kind == DialKind::Sweep90) {
                const double r = g.NeedleInner;
                c.MoveTo(g.CenterX, g.CenterY);
                c.LineTo(Truncate16(g.CenterX - r), g.CenterY);
                c.MoveTo(g.CenterX, g.CenterY);
                c.LineTo(g.CenterX, Truncate16(g.CenterY - r));
            }
        }
    });
}

template <DialKind Kind> bool SetDialValue(DialGaugeRecord<Kind>& g, float value) {
    const float angle = MapRange(value, g.MinValue, g.MaxValue, g.StartAngle, g.EndAngle);
    return UpdateGaugeValue(g, value, [&](Canvas& c) {
        c.SetPen(Navy, 1);
        const GaugePoint outer = PolarPoint(g.CenterX, g.CenterY, g.NeedleOuter, angle);
        const GaugePoint inner = PolarPoint(g.CenterX, g.CenterY, g.NeedleInner, angle);
        c.MoveTo(outer.X, outer.Y);
        c.LineTo(inner.X, inner.Y);

        const Readout r =
            PrepareReadout(c, value, g.Digits, g.ValueFontName, g.ValueFontSize, g.BackColor);
        int x = 0, y = 0;
        if constexpr (Kind == DialKind::Sweep270) {
            x = g.CenterX - (r.Width >> 1);
            y = g.CenterY + g.Radius - (r.Height + 2);
        } else if constexpr (Kind == DialKind::Sweep225) {
            x = g.CenterX + (g.Radius >> 1) - (r.Width >> 1);
            y = g.CenterY + (g.Radius >> 1) - (r.Height >> 1);
        } else if constexpr (Kind == DialKind::Sweep120) {
            x = g.CenterX - (r.Width >> 1);
            y = g.CenterY - r.Height;
        } else {
            x = g.Bounds.Left + 4;
            y = g.Bounds.Top + 4;
        }
        c.TextOut(x, y, r.Text);
    });
}

} // namespace

void InitGauge(TGauge_270& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitDial(gauge, image, id, minValue, maxValue, divisions, majorEvery, digits, unitText);
}
void InitGauge(TGauge_225& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitDial(gauge, image, id, minValue, maxValue, divisions, majorEvery, digits, unitText);
}
void InitGauge(TGauge_120& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitDial(gauge, image, id, minValue, maxValue, divisions, majorEvery, digits, unitText);
}
void InitGauge(TGauge_90& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText) {
    InitDial(gauge, image, id, minValue, maxValue, divisions, majorEvery, digits, unitText);
}

bool DrawGaugeFace(TGauge_270& gauge, const GaugeImageList* imageList24x24) {
    return DrawDialFace(gauge, imageList24x24);
}
bool DrawGaugeFace(TGauge_225& gauge, const GaugeImageList* imageList24x24) {
    return DrawDialFace(gauge, imageList24x24);
}
bool DrawGaugeFace(TGauge_120& gauge, const GaugeImageList* imageList24x24) {
    return DrawDialFace(gauge, imageList24x24);
}
bool DrawGaugeFace(TGauge_90& gauge, const GaugeImageList* imageList24x24) {
    return DrawDialFace(gauge, imageList24x24);
}

bool SetGaugeValue(TGauge_270& gauge, float value) {
    return SetDialValue(gauge, value);
}
bool SetGaugeValue(TGauge_225& gauge, float value) {
    return SetDialValue(gauge, value);
}
bool SetGaugeValue(TGauge_120& gauge, float value) {
    return SetDialValue(gauge, value);
}
bool SetGaugeValue(TGauge_90& gauge, float value) {
    return SetDialValue(gauge, value);
}

} // namespace vx30
