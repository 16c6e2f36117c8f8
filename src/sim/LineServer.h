#pragma once

#include "sim/ControllerModel.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

namespace vx30::sim {

struct LineServerOptions {
    int32_t BytesPerSecond = 3840; // 0: no pacing
    bool Verbose = false;          // requests and replies as hex on stderr
    // A second descriptor to watch (the control channel): ControlReady runs
    // whenever it has input, between replies. -1: none.
    int ControlDescriptor = -1;
    std::function<void()> ControlReady;
};

// Answers requests arriving on the non-blocking descriptor until stop turns
// non-zero (checked whenever a signal interrupts the wait) or the device
// fails. waitMask is the signal mask to wait with, so that the stop signals,
// blocked otherwise, can only arrive while waiting. Returns true on a
// requested stop, false with the reason in error when the device failed.
bool ServeLine(int descriptor, ControllerModel& model, const LineServerOptions& options,
               const volatile std::sig_atomic_t& stop, const sigset_t* waitMask,
               std::string& error);

} // namespace vx30::sim
