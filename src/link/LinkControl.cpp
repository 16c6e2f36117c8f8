#include "link/LinkControl.h"

#include "history/Recorder.h"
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
    if (link.state.LinkTimerRunning == running) {
        return;
    }
    link.state.LinkTimerRunning = running;
    link.events.LinkTimerSwitched(running);
}

DaySave StopWithState(LinkContext& link, int32_t s) {
    link.state.CommunicationState = s;
    SetLinkTimer(link, false);
    EndPictureAction(link, LampColour::Red);
    const DaySave save = DisarmRecording(link.state);
    link.events.RecordingDisarmed(save);
    return save;
}

} // namespace vx30
