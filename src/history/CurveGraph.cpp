/*
 * Lays out the curve graph and turns recorded values and the time window into pixel positions.
 * SetupGraph copies the item's scale and the window's size into CurveGraph and sizes the plot
 * frame around the surface's text. ValueToY and ComputeAxisMarks only read that frame, so
 * SetupGraph must run first.
 */
#include "history/CurveGraph.h"

#include "history/CurveItems.h"
#include "history/RoundToEven.h"

#include <cstdio>

namespace vx30 {

void SetupGraph(CurveGraph& graph, int item, int windowIndex, const GraphSurfaceMetrics& surface) {
    const int clamped = ClampCurveItem(item);
    const CurveItemInfo& info = CurveItem(clamped);
    graph.Item = static_cast<uint8_t>(clamped);
    graph.ValueMinimum = info.ValueMinimum;
    graph.ValueMaximum = info.ValueMaximum;
    graph.ValueDivisions = info.ValueDivisions;
    // An index outside the table leaves WindowMinutes and TimeDivisions as they were.
    if (IsTimeWindowIndex(windowIndex)) {
        graph.WindowMinutes = TimeWindow(windowIndex).Minutes;
        graph.TimeDivisions = TimeWindow(windowIndex).TimeDivisions;
    }
    graph.Clip = surface.ClipRect();
    graph.FontSize = GraphFontSize;

    const std::string maximumText = std::to_string(graph.ValueMaximum);
    // The value labels get the width of ValueMaximum's text plus 13 pixels: Clip.Left 0 and a
    // 28-pixel "9000" start the frame at 41.
    graph.PlotLeft = graph.Clip.Left + surface.TextWidth(maximumText, GraphFontSize) + 13;
    graph.PlotRight = graph.Clip.Right - 22;
    graph.PlotTop = graph.Clip.Top + 12;
    // Below the frame go one line of time labels, measured with a sample "hh:mm" text, and 14
    // pixels more.
    graph.PlotBottom = graph.Clip.Bottom - surface.TextHeight("12:34", GraphFontSize) - 14;
    graph.PlotHeight = static_cast<int16_t>(graph.PlotBottom - graph.PlotTop - 2);
    graph.PlotWidth = static_cast<int16_t>(graph.PlotRight - graph.PlotLeft - 2);
}

int32_t ValueToY(const CurveGraph& graph, const CurveRecord& record, int32_t second) {
    const double value =
        CurveEngineeringValue(graph.Item, CurveRawValue(graph.Item, record, second));
    const double span = static_cast<double>(graph.ValueMaximum) - graph.ValueMinimum;
    int32_t y = graph.PlotBottom - 1;
    if (span > 0) {
        // Rows count up from PlotBottom - 1: on the 0..9000 scale with PlotHeight 286 and
        // PlotBottom 300, 4500 gives 299 - 143 = 156. A zero span keeps every value on the bottom
        // row instead of dividing by zero.
        y -= RoundToEven((value - graph.ValueMinimum) * graph.PlotHeight / span);
    }
    return y < graph.PlotTop ? graph.PlotTop : y;
}

void ComputeAxisMarks(const CurveGraph& graph, int32_t firstMinute, AxisMarks& marks) {
    // Grid positions and labels advance by a single-precision step, as the
    // graph has always been drawn, so pixels land where users know them.
    const int valueDivisions =
        graph.ValueDivisions > MaxValueDivisions ? MaxValueDivisions : graph.ValueDivisions;
    // Divisions are capped at the array sizes. There is one mark more than divisions to cover both
    // ends, and zero divisions give no marks.
    marks.ValueMarkCount = valueDivisions > 0 ? valueDivisions + 1 : 0;
    if (valueDivisions > 0) {
        const float yStep =
            static_cast<float>(graph.PlotHeight) / static_cast<float>(valueDivisions);
        const float labelStep = static_cast<float>(graph.ValueMaximum - graph.ValueMinimum) /
                                static_cast<float>(valueDivisions);
        float y = static_cast<float>(graph.PlotBottom - 1);
        float label = static_cast<float>(graph.ValueMinimum);
        for (int i = 0; i <= valueDivisions; ++i) {
            marks.Value[i] = {RoundToEven(y), RoundToEven(label)};
            y -= yStep;
            label += labelStep;
        }
    }

    const int timeDivisions =
        graph.TimeDivisions > MaxTimeDivisions ? MaxTimeDivisions : graph.TimeDivisions;
    marks.TimeMarkCount = timeDivisions > 0 ? timeDivisions + 1 : 0;
    if (timeDivisions > 0) {
        const float xStep = static_cast<float>(graph.PlotWidth) / static_cast<float>(timeDivisions);
        // Whole minutes per division. Every window in the table divides evenly, e.g. 120 minutes
        // over 12 divisions is 10.
        const int32_t minutesPerDivision = graph.WindowMinutes / timeDivisions;
        // One column inside the left frame line, the column the curve's first point also takes.
        float x = static_cast<float>(graph.PlotLeft + 1);
        for (int i = 0; i <= timeDivisions; ++i) {
            marks.Time[i] = {RoundToEven(x), firstMinute + i * minutesPerDivision};
            x += xStep;
        }
    }
}

std::string TimeLabelText(int32_t minute) {
    char text[16];
    // Minute 1440 reads "24:00" and 75 reads "01:15".
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minute / 60),
                  static_cast<int>(minute % 60));
    return text;
}

} // namespace vx30
