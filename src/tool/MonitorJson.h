#pragma once

#include "platform/Clock.h"
#include "session/ProgramState.h"
#include "tool/JsonText.h"

#include <string>

namespace vx30::tool {

// What the item list, the trouble code page and the information page show
// at this moment, with the field names every reader of the values knows
// (`monitor --format json` writes it, one line a poll cycle):
//   {"time":"2024-06-12T14:30:05",
//    "identity":{"firmware":..,"barcode":..,"address":..},
//    "items":[{"row":1,"spn":51,"name":..,"value":"39.2","unit":"%"}, .. 67 rows],
//    "adtc":[{"no":1,"spn":190,"fmi":16,"occurrences":1,
//             "lamps":{"protect":false,"amber":false,"red":true,"mil":false},
//             "engine_hours":1231.5,"spn_text":..,"fmi_text":..}, ..],
//    "alert":0}
// Item values are the item list's texts ("" while none has come); the
// trouble codes are the page's rows, newest first; alert is parameter 29.
// Write it with JsonText.
JsonDocument MonitorValuesJson(const ProgramState& state, const LocalDateTime& time);

// One line of `monitor --format json`, without its newline.
std::string MonitorJsonLine(const ProgramState& state, const LocalDateTime& time);

} // namespace vx30::tool
