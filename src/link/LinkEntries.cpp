/*
 * Starts, stops and restarts the link for the port window and the stop image. Connecting and
 * restarting both run StartEcho, which resets the handshake counters and switches the link timer
 * on so TickLink sends echoes again. Only connecting also empties the live tables and ends a
 * pending picture action. Disconnecting closes the port, if there is one, and leaves the state
 * change to StopWithState.
 */
#include "link/LinkEntries.h"

#include "link/LinkControl.h"
#include "link/LinkStates.h"
#include "link/PictureTransfer.h"
#include "protocol/LiveTableOps.h"
#include "serial/SerialPoll.h"

namespace vx30 {

namespace {

// State 1 from the first echo on, with Timer2 running.
void StartEcho(LinkContext& link) {
    LinkFields& fields = link.data;
    fields.CommunicationState = LinkState::Connecting;
    fields.CommunicationStep = PollStep::Parameters;
    fields.AwaitingReply = false;
    fields.RetryCount = 0;
    fields.EchoMatches = 0;
    SetLinkTimer(link, true);
}

} // namespace

void ConnectLink(LinkContext& link) {
    EndPictureAction(link, LampColour::Red);
    ClearLiveTables(link.data);
    StartEcho(link);
}

void DisconnectLink(LinkContext& link) {
    if (link.device != nullptr) {
        SerialClose(*link.device);
    }
    StopWithState(link, LinkState::Closed);
}

LinkRestart RestartLink(LinkContext& link) {
    if (link.data.CommunicationState == LinkState::Closed) {
        return LinkRestart::OpenPortFirst;
    }
    // Only states 2, 4 and 6 restart; a running link, in an odd state, is left alone and reported
    // as None.
    if (LinkGaveUp(link.data.CommunicationState)) {
        StartEcho(link);
        return LinkRestart::Restarted;
    }
    return LinkRestart::None;
}

} // namespace vx30
