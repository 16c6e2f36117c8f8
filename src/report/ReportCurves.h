#pragma once

#include "history/CurveRecord.h"

#include <QImage>

#include <cstdint>

namespace vx30 {

// A report's curve: the program's curve graph on a canvas of this size,
// two side by side across a page. The smallest on which its labels keep
// apart: 17 times of day along the longest window, 26 coolant temperatures
// up the side.
constexpr int ReportCurveWidth = 760;
constexpr int ReportCurveHeight = 480;

// The part of a recorded day the report's curves show: the shortest of the
// curve page's windows that holds every recorded second, starting on one of
// its grid lines; the last eight hours recorded when the day holds more.
struct DayWindow {
    bool Recorded = false; // the day holds at least one sample
    int WindowIndex = 6;   // of the curve page's time-scale list
    int32_t FirstMinute = 0;
    int32_t FirstSecond = 0; // the first and last recorded seconds
    int32_t LastSecond = 0;
};

DayWindow ChooseDayWindow(const CurveRecord& record);

// The curve graph of curve item `item` (1..8) over the window, drawn as the
// curve page draws it: axes, grid, labels and the curve with its gaps.
QImage DrawReportCurve(const CurveRecord& record, int item, const DayWindow& window);

} // namespace vx30
