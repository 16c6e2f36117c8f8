#pragma once

#include "session/ProgramState.h"
#include "tool/LanguageChoice.h"

#include <cstdint>
#include <string>

namespace vx30::ctl {

// What `params` prints of the controller's parameters. Names come in the
// chosen language; texts from the controller and the language file are
// cleaned of control characters (PrintableText) on their way to a terminal.

// One line of the table: ID, name, value and what the value means (the unit
// with it), "  1  LCD Brightness    8  80 %".
void AppendParameterLine(std::string& out, const ProgramState& state, int32_t id,
                         const tool::LanguageChoice& language);

// `params read`: the identity line, the heading and all 32 lines.
std::string ParametersText(const ProgramState& state, const tool::LanguageChoice& language);

// `params read --format json`, with its newline:
//   {"identity":{"firmware":..,"barcode":..,"address":..},
//    "parameters":[{"id":1,"name":..,"value":8,"text":"80 %","unit":"",
//                   "writable":true}, .. 32 of them]}
std::string ParametersJson(const ProgramState& state, const tool::LanguageChoice& language);

} // namespace vx30::ctl
