#pragma once

#include "protocol/LiveTables.h"

#include <QImage>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vx30 {

// What the meter command draws: live tables that start zeroed and take the
// entries given on the command line (each with its valid flag set).
struct MeterOptions {
    LiveTables Tables;
    double EstimatedRange = 0.0;
    uint8_t LanguageIndex = 0;
    std::string LanguageFile; // item names for the trouble code box; none when empty
    std::string Output;
};

// Reads the meter command's arguments (after the word "meter"). Returns the
// error text, empty when the options are complete and valid. helpAsked is
// set when -h or --help is among them.
std::string ParseMeterOptions(const std::vector<std::string>& arguments, MeterOptions& options,
                              bool& helpAsked);

// The composed page after set-up, reset and one refresh from the options'
// tables. A language file that cannot be read gives a null image and the
// reason in error.
QImage RenderMeterPage(const MeterOptions& options, std::string& error);

const char* MeterCommandUsage();

// vx30-render meter ...: returns the exit code.
int RunMeterCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

} // namespace vx30
