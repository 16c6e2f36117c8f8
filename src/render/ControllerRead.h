#pragma once

#include "session/LinkSession.h"

#include <cstdint>
#include <string>

namespace vx30 {

enum class ControllerReadEnd {
    Read,       // a whole poll cycle and every trouble code the controller holds
    PortFailed, // the port could not be opened, or it went away
    LinkFailed, // the controller did not answer, or stopped answering
    TimedOut,   // limitMs passed first
};

struct ControllerRead {
    ControllerReadEnd End = ControllerReadEnd::Read;
    std::string Error; // why not, for a person, with the port's path
};

// Opens the port and connects as the program does (echo handshake, all 32
// parameters, then polling), ticking the link every 10 ms on the real clock
// until a whole poll cycle has been read after the connect and every
// trouble code record the controller says it holds is in (a cycle reads up
// to 20 of them), or the link gives up, or limitMs pass. Then the port is
// closed; the session's state keeps what was read. Nothing is recorded: the
// day file the connect loads is left as it is.
ControllerRead ReadControllerOnce(LinkSession& session, const std::string& port,
                                  uint8_t slaveAddress, int64_t limitMs);

} // namespace vx30
