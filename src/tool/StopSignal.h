#pragma once

namespace vx30::tool {

// SIGINT, SIGTERM and SIGHUP (no restart of interrupted calls), or on Windows
// Ctrl-C and a closed console, only set a flag (platform/StopRequest.h); the
// tick loops look at it every period and end in order, so the port is
// closed and the day file saved on the way out. SIGPIPE is ignored: a closed
// pipe on stdout shows as a failed write instead.
void InstallStopSignals();

bool StopRequested();

// Forgets a stop that was asked for; for commands that go on after one.
void ClearStopRequest();

} // namespace vx30::tool
