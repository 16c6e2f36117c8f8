#include "ctl/ToolEvents.h"

namespace vx30::ctl {

ToolEvents::ToolEvents(LinkSession& session) : session_(session) {
    session_.SetEvents(this);
}

ToolEvents::~ToolEvents() {
    session_.SetEvents(nullptr);
}

void ToolEvents::PictureProgressShown(int32_t blocks) {
    if (OnProgress) {
        OnProgress(blocks);
    }
}

void ToolEvents::RecordingArmed(const ArmResult& result) {
    if (!KeepRecording) {
        session_.State().RecordArmed = false;
        return;
    }
    if (OnArmed) {
        OnArmed(result);
    }
}

void ToolEvents::RecordingDisarmed(DaySave save) {
    if (OnDisarmed) {
        OnDisarmed(save);
    }
}

std::string LinkFailureText(LinkState CommunicationState) {
    switch (CommunicationState) {
    case LinkState::ConnectFailed:
        return "the controller did not answer the echo handshake";
    case LinkState::IdentityFailed:
        return "the controller did not deliver its 32 parameters";
    case LinkState::PollFailed:
        return "the controller stopped answering";
    case LinkState::Closed:
        return "the link is closed";
    default:
        return "the link is in state " + std::to_string(StepNumber(CommunicationState));
    }
}

} // namespace vx30::ctl
