/*
 * Draws straight and circular scales and their numbers on a canvas. Each function visits divisions
 * + 1 positions, adding a step computed once to a float position (and value), and marks the
 * indices that are multiples of majorEvery or labelEvery. A divisions or every count below 1 draws
 * nothing, which also keeps the division and modulo away from zero.
 */
#include "gauges/GaugeScales.h"

#include "gauges/GaugeGeometry.h"
#include "platform/Canvas.h"

#include <cmath>
#include <string>

namespace vx30 {

namespace {

// The end pixel of a line is not drawn, so a tick gains one pixel away from
// the line to cover its full length beyond it.
int16_t TickEnd(int16_t length) {
    // A length of 8 becomes 9 and -8 becomes -9, so with the end pixel left out, 8 pixels still
    // lie past the line.
    return Saturate16(length > 0 ? length + 1 : length - 1);
}

// Step of a running variable: formed in double, kept as a float.
float StepOf(float from, float to, int16_t divisions) {
    return static_cast<float>((static_cast<double>(to) - from) / divisions);
}

std::string LabelText(float value) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    // A non-finite value would make the cast undefined, so it prints as 0; 2.5 prints as 2 under
    // round-to-nearest-even.
    return std::to_string(static_cast<long long>(std::isfinite(rounded) ? rounded : 0.0));
}

bool Countable(int16_t divisions, int16_t every) {
    return divisions >= 1 && every >= 1;
}

} // namespace

void DrawHScale(Canvas& image, int16_t y, float x1, float x2, int16_t divisions, int16_t majorEvery,
                int16_t majorLength, int16_t minorLength) {
    if (!Countable(divisions, majorEvery)) {
        return;
    }
    const int16_t major = TickEnd(majorLength);
    const int16_t minor = TickEnd(minorLength);
    image.MoveTo(Truncate16(x1), y);
    image.LineTo(Truncate16(x2), y);
    // x1 10, x2 110 and 10 divisions give a tick every 10 pixels.
    const float step = StepOf(x1, x2, divisions);
    float x = x1;
    // Index 0 is always major. 10 divisions draw 11 ticks, and with majorEvery 5 the ticks at 0, 5
    // and 10 are long.
    for (int i = 0; i <= divisions; ++i) {
        const int16_t xi = Round16(x);
        image.MoveTo(xi, y);
        image.LineTo(xi, y + (i % majorEvery == 0 ? major : minor));
        x += step;
    }
}

void DrawVScale(Canvas& image, int16_t x, float y1, float y2, int16_t divisions, int16_t majorEvery,
                int16_t majorLength, int16_t minorLength) {
    if (!Countable(divisions, majorEvery)) {
        return;
    }
    const int16_t major = TickEnd(majorLength);
    const int16_t minor = TickEnd(minorLength);
    image.MoveTo(x, Truncate16(y1));
    image.LineTo(x, Truncate16(y2));
    const float step = StepOf(y1, y2, divisions);
    float y = y1;
    for (int i = 0; i <= divisions; ++i) {
        const int16_t yi = Round16(y);
        image.MoveTo(x, yi);
        // Positive lengths grow ticks to the right, negative ones to the left.
        image.LineTo(x + (i % majorEvery == 0 ? major : minor), yi);
        y += step;
    }
}

void DrawHScaleLabels(Canvas& image, int16_t y, float x1, float x2, int16_t divisions,
                      int16_t labelEvery, int16_t first, int16_t last, float offset) {
    if (!Countable(divisions, labelEvery)) {
        return;
    }
    const float xStep = StepOf(x1, x2, divisions);
    // first 0 and last 100 over 10 divisions give 10 per position; labelEvery 2 then prints 0, 20,
    // ... 100.
    const float valueStep = StepOf(first, last, divisions);
    // Each label's top edge sits offset pixels below the line (above it when offset is negative),
    // centred horizontally on its tick.
    const int16_t top = Truncate16(y + static_cast<double>(offset));
    float x = x1;
    float value = first;
    for (int i = 0; i <= divisions; ++i) {
        const int16_t xi = Round16(x);
        if (i % labelEvery == 0) {
            const std::string text = LabelText(value);
            image.TextOut(xi - (image.TextWidth(text) >> 1), top, text);
        }
        x += xStep;
        value += valueStep;
    }
}

void DrawVScaleLabels(Canvas& image, int16_t x, float y1, float y2, int16_t divisions,
                      int16_t labelEvery, int16_t first, int16_t last, float offset) {
    if (!Countable(divisions, labelEvery)) {
        return;
    }
    const float yStep = StepOf(y1, y2, divisions);
    const float valueStep = StepOf(first, last, divisions);
    const int16_t left = Truncate16(x + static_cast<double>(offset));
    float y = y1;
    float value = first;
    for (int i = 0; i <= divisions; ++i) {
        const int16_t yi = Round16(y);
        if (i % labelEvery == 0) {
            const std::string text = LabelText(value);
            // Text is centred vertically on each tick, starting offset pixels to the right of x.
            image.TextOut(left, yi - (image.TextHeight(text) >> 1), text);
        }
        y += yStep;
        value += valueStep;
    }
}

void DrawArcScale(Canvas& image, int16_t cx, int16_t cy, float startAngle, float endAngle,
                  float radius, int16_t divisions, int16_t majorEvery, float majorFactor,
                  float minorFactor) {
    if (!Countable(divisions, majorEvery)) {
        return;
    }
    // Ticks run inward from radius to radius times the factor; radius 100 with factors 0.8 and 0.9
    // gives major ticks 20 and minor ticks 10 pixels long.
    const float majorRadius = static_cast<float>(static_cast<double>(radius) * majorFactor);
    const float minorRadius = static_cast<float>(static_cast<double>(radius) * minorFactor);
    // An endAngle below startAngle gives a negative step, which walks the scale anticlockwise.
    const float step = StepOf(startAngle, endAngle, divisions);
    float angle = startAngle;
    for (int i = 0; i <= divisions; ++i) {
        const GaugePoint outer = PolarPoint(cx, cy, radius, angle);
        const GaugePoint inner =
            PolarPoint(cx, cy, i % majorEvery == 0 ? majorRadius : minorRadius, angle);
        image.MoveTo(outer.X, outer.Y);
        image.LineTo(inner.X, inner.Y);
        angle += step;
    }
}

void DrawArcScaleLabels(Canvas& image, int16_t cx, int16_t cy, float startAngle, float endAngle,
                        float radius, int16_t divisions, int16_t labelEvery, int16_t first,
                        int16_t last, float radiusFactor) {
    if (!Countable(divisions, labelEvery)) {
        return;
    }
    const float labelRadius = static_cast<float>(static_cast<double>(radius) * radiusFactor);
    const float angleStep = StepOf(startAngle, endAngle, divisions);
    const float valueStep = StepOf(first, last, divisions);
    float angle = startAngle;
    float value = first;
    for (int i = 0; i <= divisions; ++i) {
        if (i % labelEvery == 0) {
            const std::string text = LabelText(value);
            const GaugePoint centre = PolarPoint(cx, cy, labelRadius, angle);
            // Each number is centred on the point at radius times radiusFactor, along its tick's
            // angle.
            image.TextOut(centre.X - (image.TextWidth(text) >> 1),
                          centre.Y - (image.TextHeight(text) >> 1), text);
        }
        angle += angleStep;
        value += valueStep;
    }
}

} // namespace vx30
