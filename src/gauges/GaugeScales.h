#pragma once

#include <cstdint>

namespace vx30 {

class Canvas;

// Straight and arc scales with ticks and numbers. All of them draw with the
// pen, brush and font already set on the canvas and change none of them.
// Running positions, angles and values are advanced by repeated 32-bit float
// addition, not recomputed per tick, so rounding drifts exactly as the
// drawings expect. A divisions or every-count below 1 draws nothing.

// A line along row y from x1 to x2 with divisions + 1 ticks; every
// majorEvery-th tick is long. Positive lengths point down, negative up; a
// tick of length L covers L pixels beyond the line.
void DrawHScale(Canvas& image, int16_t y, float x1, float x2, int16_t divisions, int16_t majorEvery,
                int16_t majorLength, int16_t minorLength);

// The same along column x from y1 to y2; positive lengths point right.
void DrawVScale(Canvas& image, int16_t x, float y1, float y2, int16_t divisions, int16_t majorEvery,
                int16_t majorLength, int16_t minorLength);

// Whole numbers from first to last on every labelEvery-th tick position,
// centred on the tick, their top at row y + offset.
void DrawHScaleLabels(Canvas& image, int16_t y, float x1, float x2, int16_t divisions,
                      int16_t labelEvery, int16_t first, int16_t last, float offset);

// The same along a vertical scale, vertically centred on the tick, their
// left edge at column x + offset.
void DrawVScaleLabels(Canvas& image, int16_t x, float y1, float y2, int16_t divisions,
                      int16_t labelEvery, int16_t first, int16_t last, float offset);

// Ticks from the arc of `radius` inward to radius x majorFactor (every
// majorEvery-th tick) or radius x minorFactor, at angles from startAngle to
// endAngle in the gauges' angle convention.
void DrawArcScale(Canvas& image, int16_t cx, int16_t cy, float startAngle, float endAngle,
                  float radius, int16_t divisions, int16_t majorEvery, float majorFactor,
                  float minorFactor);

// Whole numbers from first to last, centred on the points at
// radius x radiusFactor of every labelEvery-th tick angle.
void DrawArcScaleLabels(Canvas& image, int16_t cx, int16_t cy, float startAngle, float endAngle,
                        float radius, int16_t divisions, int16_t labelEvery, int16_t first,
                        int16_t last, float radiusFactor);

} // namespace vx30
