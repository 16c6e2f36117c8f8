#pragma once

#include "sim/ControllerModel.h"
#include "sim/LineSink.h"

#include <csignal>
#include <string>

namespace vx30::sim {

// Answers requests arriving on the non-blocking descriptor until stop turns
// non-zero (checked whenever a signal interrupts the wait) or the device
// fails. waitMask is the signal mask to wait with, so that the stop signals,
// blocked otherwise, can only arrive while waiting. Returns true on a
// requested stop, false with the reason in error when the device failed.
bool ServeLine(int descriptor, ControllerModel& model, const LineServerOptions& options,
               const volatile std::sig_atomic_t& stop, const sigset_t* waitMask,
               std::string& error);

} // namespace vx30::sim
