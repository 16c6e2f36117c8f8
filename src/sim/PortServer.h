#pragma once

#include "platform/SerialDevice.h"
#include "sim/ControllerModel.h"
#include "sim/LineSink.h"

#include <functional>
#include <string>

namespace vx30::sim {

// Answers requests arriving on port until stopRequested() says so or the
// port fails, looking at the port every millisecond: for a serial port on a
// system where there is no descriptor to wait on (Windows). Returns true on
// a requested stop, false with the reason in error when the port failed.
bool ServePort(SerialDevice& port, ControllerModel& model, const LineServerOptions& options,
               const std::function<bool()>& stopRequested, std::string& error);

} // namespace vx30::sim
