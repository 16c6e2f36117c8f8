#pragma once

#include "session/ProgramState.h"

#include <string>

namespace vx30 {

// Why the link stopped, for a person: "the controller did not answer the
// echo handshake" and the like. Taken while the link still stands where it
// gave up (before a disconnect): a controller that answered the step it
// failed at but left something out is told apart from one that fell
// silent, and what it left out is named: "the controller answered without
// SPN 110 (Engine Coolant Temperature) in its byte-item reply". The event
// history's link-down events carry it; the front ends say it.
std::string LinkStopReason(const ProgramState& state);

// Why the link went down when the program ended (Exit, or asked to stop
// from outside) with the link up.
inline constexpr const char* ProgramClosedReason = "the program was closed";

} // namespace vx30
