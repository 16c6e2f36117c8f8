#include "report/ReportCurves.h"

#include "draw/CanvasGraphSurface.h"
#include "draw/CurveDrawing.h"
#include "history/CurveItems.h"
#include "history/CurveView.h"
#include "history/TimeOfDay.h"
#include "platform/Canvas.h"

namespace vx30 {

namespace {

// Where a window of `index` starts when it is to hold minute `first`: on the
// grid line at or before it, and never so late that it runs past 24:00.
int32_t WindowStart(int index, int32_t first) {
    const TimeWindowInfo& window = TimeWindow(index);
    const int32_t step = window.Minutes / window.TimeDivisions;
    CurveViewState view;
    view.ScrollPosition = first / step * step;
    view.ScrollPageSize = window.Minutes;
    FitWindow(view);
    return view.ScrollPosition;
}

} // namespace

DayWindow ChooseDayWindow(const CurveRecord& record) {
    DayWindow chosen;
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t second = 0; second < SecondsPerDay; ++second) {
        if (record.Presence[second] != 0) {
            if (first < 0) {
                first = second;
            }
            last = second;
        }
    }
    if (first < 0) {
        return chosen;
    }
    chosen.Recorded = true;
    chosen.FirstSecond = first;
    chosen.LastSecond = last;
    const int32_t firstMinute = first / 60;
    const int32_t endMinute = last / 60 + 1; // the minute after the last one recorded
    for (int index = 0; index < TimeWindowCount; ++index) {
        const int32_t start = WindowStart(index, firstMinute);
        if (start <= firstMinute && start + TimeWindow(index).Minutes >= endMinute) {
            chosen.WindowIndex = index;
            chosen.FirstMinute = start;
            return chosen;
        }
    }
    // More than the longest window holds: its last part, which a service
    // visit cares about most, ending on a grid line.
    const int longest = TimeWindowCount - 1;
    const TimeWindowInfo& window = TimeWindow(longest);
    const int32_t step = window.Minutes / window.TimeDivisions;
    int32_t start = (endMinute - window.Minutes + step - 1) / step * step;
    if (start + window.Minutes > MinutesPerDay) {
        start = MinutesPerDay - window.Minutes;
    }
    chosen.WindowIndex = longest;
    chosen.FirstMinute = start;
    return chosen;
}

QImage DrawReportCurve(const CurveRecord& record, int item, const DayWindow& window) {
    Canvas image(ReportCurveWidth, ReportCurveHeight);
    image.SetFontName(CurveLabelFontName);
    CurveGraph graph;
    SetupGraph(graph, item, window.WindowIndex, CanvasGraphSurface(image));
    DrawAxes(graph, image, window.FirstMinute);
    DrawCurve(graph, image, window.FirstMinute, record);
    return image.Image();
}

} // namespace vx30
