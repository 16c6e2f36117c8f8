#pragma once

namespace vx30 {

// A request to end, from outside the program, becomes a flag that the
// program's loops look at, so that they end in order: the port is closed
// and the day file saved on the way out.
//  - POSIX: SIGINT, SIGTERM and SIGHUP (a closed terminal or a dropped SSH
//    session). SIGPIPE is ignored while the handlers are in: a closed pipe
//    on stdout shows as a failed write instead.
//  - Windows: the console's Ctrl-C and Ctrl-Break, and its close, log-off
//    and shut-down events. For the last three Windows ends the process as
//    soon as the handler returns, so the handler waits (Windows allows about
//    five seconds) while the program ends itself; a program without a
//    console gets none of these.
// The flag is the only state a signal handler may touch; one set of
// handlers per process.

// Whether calls that a POSIX signal interrupts fail with EINTR (the caller
// sees the stop at once) or go on by themselves.
enum class InterruptedCalls { Fail, Restart };

// False when the handlers could not be put in; the requests then end the
// program the system's usual way.
bool InstallStopRequestHandlers(InterruptedCalls calls);

// Puts the system's usual handling back.
void RemoveStopRequestHandlers();

bool StopRequested();

// Forgets a stop that was asked for; for programs that go on after one.
void ClearStopRequest();

// A handle that becomes readable when a stop is asked for, so that an event
// loop can wait on it instead of looking at the flag on a timer (which
// would wake an idle program many times a second for nothing); reading is
// left to ClearStopRequest. -1 where there is none (Windows: look at the
// flag). Valid once the handlers are in.
int StopRequestWakeHandle();

} // namespace vx30
