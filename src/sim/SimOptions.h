#pragma once

#include "sim/ControllerModel.h"

#include <string>

namespace vx30::sim {

// What vx30-sim was asked to do on its command line.
struct SimOptions {
    std::string LinkPath; // --link: a symbolic link to the pseudo-terminal
    std::string PortPath; // --port: serve this serial device instead
    bool Pacing = true;   // --no-pacing turns it off
    bool Verbose = false;
    bool Help = false;
    ModelSettings Settings;
    SimFaults Faults;
};

// Parses the arguments after the program name. On failure, error says which
// argument was wrong.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);

// The --help text.
std::string SimUsage();

} // namespace vx30::sim
