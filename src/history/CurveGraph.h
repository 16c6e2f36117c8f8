#pragma once

#include "history/CurveRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

constexpr int32_t GraphFontSize = 11; // points
constexpr int MaxValueDivisions = 25;
constexpr int MaxTimeDivisions = 16;

struct GraphRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0; // exclusive, as a canvas clip rectangle
    int32_t Bottom = 0;
};

// Scale, window and plot frame of the curve graph, in pixels of the curve
// image. The drawing layer reads it; the core computes it.
struct CurveGraph {
    uint8_t Item = 1;
    int16_t PlotHeight = 0; // PlotBottom - PlotTop - 2: pixels between the frame lines
    int16_t PlotWidth = 0;  // PlotRight - PlotLeft - 2
    int32_t WindowMinutes = 30;
    int16_t TimeDivisions = 15;
    int16_t ValueMinimum = 0;
    int16_t ValueMaximum = 9000;
    int16_t ValueDivisions = 9;
    int32_t FontSize = GraphFontSize;
    GraphRect Clip;
    int32_t PlotLeft = 0;
    int32_t PlotTop = 0;
    int32_t PlotRight = 0;
    int32_t PlotBottom = 0;
};

// What SetupGraph needs to know of the surface it lays the graph out on. The
// drawing layer answers with its canvas and font.
class GraphSurfaceMetrics {
public:
    virtual ~GraphSurfaceMetrics() = default;
    virtual GraphRect ClipRect() const = 0;
    virtual int32_t TextWidth(std::string_view text, int32_t pointSize) const = 0;
    virtual int32_t TextHeight(std::string_view text, int32_t pointSize) const = 0;
};

// Takes the item's scale (item clamped to 1..8) and the window of windowIndex
// (an index outside 0..6 keeps the window the graph had), then lays out the
// plot frame on the surface.
void SetupGraph(CurveGraph& graph, int item, int windowIndex, const GraphSurfaceMetrics& surface);

// Pixel row of the graph's item at second s of record. Values above the scale
// run along the top frame line.
int32_t ValueToY(const CurveGraph& graph, const CurveRecord& record, int32_t second);

// Ticks, grid lines and labels of both axes for a window starting at
// firstMinute: what DrawAxes and ClearPlot draw.
struct ValueMark {
    int32_t Y;
    int32_t Label; // engineering value written beside the tick
};
struct TimeMark {
    int32_t X;
    int32_t Minute; // minute of the day written under the tick
};
struct AxisMarks {
    int32_t ValueMarkCount = 0;
    ValueMark Value[MaxValueDivisions + 1];
    int32_t TimeMarkCount = 0;
    TimeMark Time[MaxTimeDivisions + 1];
};
void ComputeAxisMarks(const CurveGraph& graph, int32_t firstMinute, AxisMarks& marks);

// "hh:mm" of a minute of the day; the end of the day reads "24:00".
std::string TimeLabelText(int32_t minute);

} // namespace vx30
