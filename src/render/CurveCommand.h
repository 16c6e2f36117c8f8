#pragma once

#include "history/CurveRecord.h"

#include <QImage>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vx30 {

struct CurveOptions {
    std::string Record;      // day file to draw from
    int Item = 1;            // 1..8
    int WindowIndex = 2;     // 0..6, the time-scale list's index
    int32_t FirstMinute = 0; // 0..1439
    std::string Output;
};

// Reads the curve command's arguments (after the word "curve"). Returns the
// error text, empty when the options are complete and valid. helpAsked is
// set when -h or --help is among them.
std::string ParseCurveOptions(const std::vector<std::string>& arguments, CurveOptions& options,
                              bool& helpAsked);

// The first minute the curve page shows when its scroll bar is put at
// firstMinute with the window of windowIndex: a window never ends after 24:00.
int32_t FittedFirstMinute(int32_t firstMinute, int windowIndex);

// The curve image (926 x 529) as the page draws it: graph set up for the
// item and window, axes at the fitted first minute, then the curve.
QImage RenderCurveGraph(const CurveRecord& record, int item, int windowIndex, int32_t firstMinute);

const char* CurveCommandUsage();

// vx30-render curve ...: returns the exit code.
int RunCurveCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

} // namespace vx30
