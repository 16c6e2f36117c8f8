#pragma once

#include "link/LinkContext.h"

namespace vx30 {

// Hands the complete reply at the ring's read position to its decoder and
// moves the link on when it is the answer the current state and step wait
// for. Decoders run whatever the state: late or repeated replies still
// refresh the tables. The caller consumes the frame afterwards.
void DispatchReply(LinkContext& link);

} // namespace vx30
