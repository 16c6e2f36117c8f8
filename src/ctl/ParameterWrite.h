#pragma once

#include "ctl/ParameterAssignments.h"
#include "session/LinkSession.h"

#include <string>
#include <vector>

namespace vx30::ctl {

enum class ParameterWriteEnd {
    Done,           // lime: acknowledged and read back
    NotTaken,       // the link refused to start the write
    StoppedInWrite, // a stop signal, and the write did not end in the grace time
    PortLost,       // Reason: what became of the port
    TimedOut,       // the write did not end within 30 s
    LinkGaveUp,     // Reason: the link's failure
    Refused,        // the write ended red
};

struct ParameterWriteOutcome {
    ParameterWriteEnd End = ParameterWriteEnd::Done;
    std::string Reason;
};

// The Up Load of `params write` on the connected link: the assignments
// set on top of what the controller reported, written with the program's
// procedure and watched as the window's timer does, until the write ends or
// the link does. The link is closed afterwards; a stop signal gives the
// write a moment more to leave the controller's test mode.
ParameterWriteOutcome WriteOnLink(LinkSession& session,
                                  const std::vector<ParameterAssignment>& assignments,
                                  const std::string& portPath);

} // namespace vx30::ctl
