#include "link/LinkControl.h"

#include "link/PictureTransfer.h"

namespace vx30 {

void MarkSent(LinkFields& link, int32_t now, bool pictureRequest) {
    ++link.RetryCount;
    link.LastSendTime = now;
    link.AwaitingReply = true;
    link.PictureRequestSent = pictureRequest;
    if (pictureRequest) {
        ++link.PictureRetryCount;
    }
}

void AcceptReply(LinkFields& link) {
    link.AwaitingReply = false;
    link.RetryCount = 0;
}

void SetLinkTimer(LinkContext& link, bool running) {
    if (link.data.LinkTimerRunning == running) {
        return;
    }
    link.data.LinkTimerRunning = running;
    link.observer.LinkTimerSwitched(running);
}

void StopWithState(LinkContext& link, LinkState s) {
    link.data.CommunicationState = s;
    SetLinkTimer(link, false);
    EndPictureAction(link, LampColour::Red);
    link.observer.LinkStopped();
}

} // namespace vx30
