#pragma once

#include "link/LinkContext.h"

#include <cstdint>

namespace vx30 {

// What one tick did, for tests and tools; the window needs none of it.
struct LinkTickResult {
    bool Ran = false;    // the link timer was running
    bool Sent = false;   // a request was built this tick
    bool Polled = false; // the serial poll succeeded
    int32_t RepliesDispatched = 0;
};

// One tick of the link supervisor (every 10 ms): send the next
// request or test the time-out of the last one, run the serial poll, then
// frame and dispatch every complete reply that arrived. Does nothing while
// the link timer is stopped; a tick that stops the link still runs to its end.
LinkTickResult TickLink(LinkContext& link);

} // namespace vx30
