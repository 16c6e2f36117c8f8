#pragma once

#include "sim/ControllerModel.h"

#include <string>

namespace vx30::sim {

// Exit codes of vx30-sim.
constexpr int SimExitOk = 0;            // help shown, or stopped on request
constexpr int SimExitDeviceFailure = 1; // the line could not be opened or failed
constexpr int SimExitBadOption = 2;     // the command line is wrong

// What vx30-sim was asked to do on its command line.
struct SimOptions {
    std::string LinkPath;      // --link: a symbolic link to the pseudo-terminal
    std::string PortPath;      // --port: serve this serial device instead
    std::string ListenAddress; // --listen: serve a TCP port (tcp://HOST:PORT) instead
    std::string ControlPath;   // --control: a FIFO of commands that switch trouble codes
    bool Pacing = true;        // --no-pacing turns it off
    bool Verbose = false;
    bool Help = false;
    ModelSettings Settings;
    SimFaults Faults;
};

// Parses the arguments after the program name ("--name value" or
// "--name=value"). On failure, error says which argument was wrong: an
// unknown one, a value out of its range, an option given twice. --help is
// answered (Help set, nothing else read) unless an argument is unknown or a
// value is missing at the end.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);

// The --help text.
std::string SimUsage();

} // namespace vx30::sim
