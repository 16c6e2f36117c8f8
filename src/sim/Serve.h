#pragma once

#include "sim/SimOptions.h"

#include <string>

namespace vx30::sim {

// Opens the line the options name, prints its name on the first line of
// standard output and answers on it until a stop request (true) or until
// the line fails (false, with the reason in error). POSIX systems serve a
// pseudo-terminal of the simulator's own or a serial device; Windows serves
// a COM port.
bool Serve(const SimOptions& options, std::string& error);

} // namespace vx30::sim
