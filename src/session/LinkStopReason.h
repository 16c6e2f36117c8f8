#pragma once

#include "events/LinkStopCause.h"
#include "session/EventTexts.h"
#include "session/ProgramState.h"

#include <string>

namespace vx30 {

// Why the link stopped, as data. Taken while the link still stands where it
// gave up (before a disconnect): a controller that answered the step it
// failed at but left something out is told apart from one that fell
// silent, and what it left out is listed (at most a few: a controller that
// leaves out many has a deeper problem than a missing sensor).
LinkStopCause LinkStopCauseOf(const ProgramState& state);

// The port vanished under the link (an adapter pulled): its name and the
// system's reason.
LinkStopCause PortGoneCause(const std::string& port, const std::string& portError);

// The cause in words of texts' language: "the controller answered without
// SPN 110 (Engine Coolant Temperature) in its byte-item reply". SPN names
// come from items, the item list in that language. A cause of kind Text has
// only reason, which is given back as it is.
std::string LinkStopText(const LinkStopCause& cause, const std::string& reason,
                         const EventTexts& texts, const ItemTextGrid& items);

// LinkStopText of the state's cause in English, with the item names of the
// moment: what the history keeps as the reason and the front ends print.
std::string LinkStopReason(const ProgramState& state);

// Why the link went down when the program ended (Exit, or asked to stop
// from outside) with the link up.
inline constexpr const char* ProgramClosedReason = "the program was closed";

} // namespace vx30
