#pragma once

#include "link/LinkContext.h"

#include <cstdint>

namespace vx30 {

// The request just built is on its way: RetryCount + 1, LastSendTime = now,
// AwaitingReply set. pictureRequest marks a cover picture request, which
// PictureRetryCount counts as well.
void MarkSent(LinkFields& link, int32_t now, bool pictureRequest = false);

// The answer awaited has come: AwaitingReply cleared, RetryCount 0, so the
// next tick sends the next request.
void AcceptReply(LinkFields& link);

// Starts or stops Timer2 (LinkTimerRunning); tells the window on a change.
void SetLinkTimer(LinkContext& link, bool running);

// Stop with state s: CommunicationState = s, Timer2 stopped, then the
// observer hears of it (the session ends recording there). A pending picture
// action ends with the red lamp: it cannot go on over a failed link, and a
// restart's echo bytes would overwrite its stage and block.
void StopWithState(LinkContext& link, LinkState s);

} // namespace vx30
