#pragma once

#include "link/LinkContext.h"

namespace vx30 {

// Starting and stopping the link, as the port window and the stop image ask.

// The port is open: the echo handshake starts (state 1) with the link timer,
// and the live tables are emptied. A picture action still pending is ended
// with the red lamp.
void ConnectLink(LinkContext& link);

// The port is closed and the link goes to state 0 with its timer stopped.
void DisconnectLink(LinkContext& link);

// What restarting a stopped link came to.
enum class LinkRestart {
    None,          // the link is running
    OpenPortFirst, // state 0: there is no port to talk through yet
    Restarted,     // states 2, 4, 6: the link starts again at the echo
};

// A restart keeps the port as it is and keeps the live tables.
LinkRestart RestartLink(LinkContext& link);

} // namespace vx30
