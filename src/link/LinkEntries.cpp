#include "link/LinkEntries.h"

#include "demo/DemoMode.h"
#include "history/RecordSample.h"
#include "link/LinkControl.h"
#include "link/LinkStates.h"
#include "link/PictureTransfer.h"
#include "protocol/LiveTableOps.h"
#include "serial/SerialPoll.h"

namespace vx30 {

namespace {

void LeaveDemo(LinkContext& link) {
    LeaveDemoMode(link.state);
    link.events.DemoLeft();
}

// State 1 from the first echo on, with Timer2 running.
void StartEcho(LinkContext& link) {
    LinkFields& fields = link.state;
    fields.CommunicationState = LinkState::Connecting;
    fields.CommunicationStep = 0;
    fields.AwaitingReply = false;
    fields.RetryCount = 0;
    fields.EchoMatches = 0;
    SetLinkTimer(link, true);
}

} // namespace

void ConnectLink(LinkContext& link) {
    LeaveDemo(link);
    EndPictureAction(link, LampColour::Red);
    ClearLiveTables(link.state);
    ClearLiveRecord(link.state);
    StartEcho(link);
}

DaySave DisconnectLink(LinkContext& link) {
    if (link.device != nullptr) {
        SerialClose(*link.device);
    }
    return StopWithState(link, LinkState::Closed);
}

DaySave CloseSerialPort(LinkContext& link) {
    return DisconnectLink(link);
}

StopImageAction Image_StopClick(LinkContext& link) {
    LeaveDemo(link);
    switch (link.state.CommunicationState) {
    case LinkState::Closed:
        return StopImageAction::OpenRs232Window;
    case LinkState::ConnectFailed:
    case LinkState::IdentityFailed:
    case LinkState::PollFailed:
        StartEcho(link);
        return StopImageAction::Restarted;
    default:
        return StopImageAction::None;
    }
}

} // namespace vx30
