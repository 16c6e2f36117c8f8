#pragma once

#include "sim/ControllerModel.h"

#include <string>
#include <string_view>

namespace vx30::sim {

// One line of vx30-sim's control channel (--control), which switches
// trouble codes on and off while the controller runs:
//   add SPN FMI [OCCURRENCES [LAMPS]]   a new record, as the controller
//                                       stores a new code (occurrences 1
//                                       and the amber lamp unless given;
//                                       LAMPS in decimal or 0x hex); the
//                                       same SPN and FMI again with a
//                                       higher count is how a count change
//                                       looks
//   clear SPN FMI                       removes that code's records; the
//                                       others close up, newest last
//   clear-all                           removes every record
// Blank lines and lines starting with # do nothing. False with error
// saying what is wrong, the model left as it was.
bool ApplyControlLine(std::string_view line, ControllerModel& model, bool alert,
                      std::string& error);

} // namespace vx30::sim
