#pragma once

#include "protocol/LiveTables.h"
#include "protocol/ParameterSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

// What the Display and Unit Setting window shows of the controller's
// parameters: the seventeen writable settings and the read-only start engine
// hours. The window and the headless tool fill it alike.
struct ParameterUnits {
    ParameterSettings& Settings;
    std::string& Start_Engine_Hour_Text;
    std::string_view DecimalSeparator;
};

// Puts one ParameterList value (entry index = ID - 1) where it is shown:
// positions and item indexes as they are, entry 3 (engine hours, 0.05 h a
// unit) as the hours in shortest decimal form. Entries without a control
// (IDs 16..29) and indexes outside the table are ignored; the result says
// whether anything was set.
bool Parameter_to_Unit(ParameterUnits units, int32_t index, int32_t value);

// Parameter_to_Unit for every valid ParameterList entry.
void ParametersToUnits(ParameterUnits units, const LiveTables& tables);

// The start engine hour text of a parameter 4 value: 12345 reads 617.25.
std::string StartEngineHourText(int32_t value, std::string_view decimalSeparator);

// Label19 beside the LCD brightness track bar: position 8 reads "80 %".
std::string LcdBrightnessText(int32_t position);

} // namespace vx30
