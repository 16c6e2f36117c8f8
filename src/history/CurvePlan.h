#pragma once

#include "history/CurveGraph.h"
#include "history/CurveRecord.h"

#include <cstdint>

namespace vx30 {

// Where DrawCurve puts its pen; the drawing layer forwards to its canvas.
class CurvePen {
public:
    virtual ~CurvePen() = default;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
};

// With more seconds in the window than pixel columns the curve takes one
// point per column; otherwise one point per second, spread over the width.
inline bool OnePointPerColumn(int32_t plotWidth, int32_t windowSeconds) {
    return plotWidth < windowSeconds;
}

// Number of points the curve of the graph's window has.
int32_t CurvePointCount(const CurveGraph& graph);

// Point k (0 <= k < CurvePointCount) of the window starting at firstMinute:
// its pixel column and the second of the day it shows. Walks from the first
// point, so it costs k steps; PlanCurve walks the whole window in one pass.
struct CurvePoint {
    int32_t X;
    int32_t Second;
};
CurvePoint CurvePointAt(const CurveGraph& graph, int32_t firstMinute, int32_t k);

// Walks the window's points from left to right: a point whose second holds no
// sample breaks the curve, the first point after a break moves the pen and the
// others draw a line to it. A lone sample thus leaves no mark.
void PlanCurve(const CurveGraph& graph, int32_t firstMinute, const CurveRecord& record,
               CurvePen& pen);

} // namespace vx30
