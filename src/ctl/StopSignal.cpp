#include "ctl/StopSignal.h"

#include <csignal>

namespace vx30::ctl {

namespace {

// The one piece of state a signal handler may touch.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

} // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a dropped SSH session: the same orderly end, or a
    // logger would lose its unsaved samples and a write could leave the
    // controller in test mode.
    sigaction(SIGHUP, &action, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopRequested() {
    return stopRequested != 0;
}

void ClearStopRequest() {
    stopRequested = 0;
}

} // namespace vx30::ctl
