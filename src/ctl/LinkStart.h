#pragma once

#include "session/LinkSession.h"
#include "tool/CommandContext.h"

namespace vx30::ctl {

// The session of one command: the system clock, the port it opens itself,
// the day files' Record folder in programFolder.
SessionSetup ToolSessionSetup(const std::string& programFolder);

enum class LinkStartEnd {
    Polling,    // connected: identity read, polling
    PortFailed, // the port could not be opened, or it went away
    LinkFailed, // the controller did not answer through the connect sequence
    Stopped,    // SIGINT, SIGTERM or SIGHUP
    TimedOut,   // limitMs passed first
};

// Opens the port and connects exactly as the program does (echo handshake,
// all 32 parameters, then polling), ticking the link every 10 ms until the
// link polls or gives up (or limitMs pass, when not negative). Complains on
// stderr about a failure. Every end but Polling leaves the port closed.
LinkStartEnd StartLink(LinkSession& session, const tool::LinkOptions& options,
                       const tool::CommandContext& context, int64_t limitMs = -1);

// Closes the port and stops the link (state 0), as a disconnect does.
void EndLink(LinkSession& session);

} // namespace vx30::ctl
