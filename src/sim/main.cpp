// vx30-sim: a VX-30 controller on a pseudo-terminal or a serial port.

#include "sim/Serve.h"
#include "sim/SimOptions.h"

#include <cstdio>
#include <string>

using namespace vx30::sim;

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc - 1, argv + 1, options, error)) {
        std::fprintf(stderr, "vx30-sim: %s\nTry vx30-sim --help.\n", error.c_str());
        return SimExitBadOption;
    }
    if (options.Help) {
        std::fputs(SimUsage().c_str(), stdout);
        return SimExitOk;
    }
#ifdef _WIN32
    if (options.PortPath.empty()) {
        std::fputs("vx30-sim: Windows has no pseudo-terminals: name the COM port to answer on "
                   "with --port\nTry vx30-sim --help.\n",
                   stderr);
        return SimExitBadOption;
    }
#endif
    if (!Serve(options, error)) {
        std::fprintf(stderr, "vx30-sim: %s\n", error.c_str());
        return SimExitDeviceFailure;
    }
    return SimExitOk;
}
