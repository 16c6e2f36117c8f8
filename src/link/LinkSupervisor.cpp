/*
 * Runs one tick of the link supervisor. A send phase picks its work by CommunicationState: it
 * either tests the pending request's time-out or builds the next request. The serial poll then
 * moves TxFrame out and received bytes into RxRing, and a receive phase frames the replies and
 * hands each one to DispatchReply. Both phases share LinkData: after a request is built,
 * AwaitingReply holds off further sends until a reply moves the step on or the time-out clears it.
 * In state 5 the steps run parameters, byte, word and dword items, trouble codes, then the
 * picture, and the cycle clock restarts them after 500 ms.
 */
#include "link/LinkSupervisor.h"

#include "link/LinkControl.h"
#include "link/LinkDispatch.h"
#include "link/LinkStates.h"
#include "link/LinkTexts.h"
#include "link/LinkTiming.h"
#include "link/ParameterTransfer.h"
#include "link/PictureTransfer.h"
#include "protocol/AdtcMessages.h"
#include "protocol/EchoMessage.h"
#include "protocol/FrameStep.h"
#include "protocol/ItemMessages.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ParameterMessages.h"
#include "protocol/ProtocolConstants.h"
#include "serial/RxRingOps.h"
#include "serial/SerialPoll.h"

namespace vx30 {

namespace {

// While a request awaits its answer: after the time-out either give up into
// the failed state or let the same step send again.
void TestTimeout(LinkContext& link, int32_t now, uint32_t timeoutMs, int32_t sendLimit,
                 LinkState failedState) {
    LinkFields& fields = link.data;
    // TimeReached compares in unsigned 32 bits, so the test still holds across the clock's wrap.
    // Until the time-out passes, the tick only waits.
    if (!TimeReached(now, fields.LastSendTime, timeoutMs)) {
        return;
    }
    // For the echo the limit is 5 and the time-out 1000 ms: with RetryCount at 5 or more, the
    // time-out stops the link in state 2. Below the limit, clearing AwaitingReply lets the same
    // step build its request again on the next tick.
    if (fields.RetryCount >= sendLimit) {
        StopWithState(link, failedState);
    } else {
        fields.AwaitingReply = false;
    }
}

bool ConnectingStep(LinkContext& link, int32_t now) {
    LinkData& state = link.data;
    if (state.AwaitingReply) {
        TestTimeout(link, now, ConnectTimeoutMs, ConnectSendLimit, LinkState::ConnectFailed);
        return false;
    }
    // Each echo gets two fresh random bytes, so a late reply to an earlier echo does not match the
    // bytes stored below.
    const auto r1 = static_cast<uint8_t>(link.random.Rand() % 256);
    const auto r2 = static_cast<uint8_t>(link.random.Rand() % 256);
    BuildEcho(state.TxFrame, state, r1, r2);
    // EchoAnswer checks the reply against these two bytes.
    state.EchoBytes[0] = r1;
    state.EchoBytes[1] = r2;
    MarkSent(state, now);
    return true;
}

bool IdentityStep(LinkContext& link, int32_t now) {
    LinkData& state = link.data;
    if (state.AwaitingReply) {
        TestTimeout(link, now, IdentityTimeoutMs, IdentitySendLimit, LinkState::IdentityFailed);
        return false;
    }
    // Flags are cleared before each send, so entries that were valid from an earlier read do not
    // satisfy AllParametersValid.
    ClearParameterFlags(state);
    BuildReadParameters(state.TxFrame, state, IdentityParameterIds);
    MarkSent(state, now);
    return true;
}

// Starts a new cycle at step 0 with a fresh clock. Because RetryCount is cleared here, picture
// sends are counted separately in PictureRetryCount.
void RestartCycle(LinkFields& fields, int32_t now) {
    fields.CycleStartTime = now;
    fields.CommunicationStep = PollStep::Parameters;
    fields.AwaitingReply = false;
    fields.RetryCount = 0;
}

bool PollingStep(LinkContext& link, int32_t now) {
    LinkData& state = link.data;
    if (state.AwaitingReply) {
        if (TimeReached(now, state.LastSendTime, PollTimeoutMs)) {
            if (state.RetryCount >= PollSendLimit) {
                StopWithState(link, LinkState::PollFailed);
            } else {
                state.AwaitingReply = false;
                // This runs on every time-out below the limit, whatever the step, so an unanswered
                // picture request is counted toward ending the action.
                GiveUpUnconfirmedPicture(link);
            }
        }
        return false;
    }
    TxFrame& frame = state.TxFrame;
    // Each item step clears its table's flags before building, so the dispatcher's matching
    // Complete test needs this round's replies.
    switch (state.CommunicationStep) {
    case PollStep::Parameters:
        ClearPollParameterFlags(state);
        BuildReadParameters(frame, state, PollParameterIds);
        break;
    case PollStep::ByteItems:
        ClearByteItemFlags(state);
        BuildReadByteItems(frame, state);
        break;
    case PollStep::WordItems:
        ClearWordItemFlags(state);
        BuildReadWordItems(frame, state);
        break;
    case PollStep::DWordItems:
        ClearDWordItemFlags(state);
        BuildReadDWordItems(frame, state);
        break;
    case PollStep::Adtc:
        // The builder's count, not the frame length: a frame still waiting
        // for the line must not pass for a new request.
        if (BuildReadAdtc(frame, state, state) == 0) {
            // A count of 0 means no record is left to ask for: the step moves on to the picture,
            // and nothing is sent this tick.
            state.CommunicationStep = PollStep::Picture;
            link.observer.TroubleCodesRead();
            return false;
        }
        break;
    case PollStep::Picture:
        // The cycle clock restarts here when the polls took their 500 ms;
        // the picture frame of this tick still goes out.
        if (TimeReached(now, state.CycleStartTime, PollCycleMs)) {
            RestartCycle(state, now);
        }
        // PictureStep decides whether a frame goes out this tick and reports whether it did.
        return PictureStep(link, now);
    case PollStep::Wait:
        // Step 6 only waits out the cycle. For example, a cycle started at 1000 ms resumes polling
        // on the first tick at or after 1500 ms.
        if (TimeReached(now, state.CycleStartTime, PollCycleMs)) {
            RestartCycle(state, now);
        }
        return false;
    default:
        return false;
    }
    MarkSent(state, now);
    return true;
}

bool SendPhase(LinkContext& link, int32_t now) {
    switch (link.data.CommunicationState) {
    case LinkState::Connecting:
        return ConnectingStep(link, now);
    case LinkState::ReadingIdentity:
        return IdentityStep(link, now);
    case LinkState::Polling:
        return PollingStep(link, now);
    case LinkState::WritingParameters:
        return ParameterWriteStep(link, now);
    default:
        return false;
    }
}

int32_t ReceivePhase(LinkContext& link) {
    LinkData& state = link.data;
    RxRing& ring = state.RxRing;
    // Without newly arrived bytes, no framing is tried.
    if (!ring.DataArrived) {
        return 0;
    }
    int32_t dispatched = 0;
    // The loop runs while FrameStep returns true, so every complete reply already in the ring is
    // dispatched within this one tick.
    while (FrameStep(state.DecodeStep, ring, state)) {
        if (state.DecodeStep != DecodeSteps::Complete) {
            continue;
        }
        link.observer.ReceiveNumShown(ReceiveNumText(ring.FrameLength).View());
        DispatchReply(link);
        // The frame is consumed only after dispatch, because the decoders read it at the ring's
        // read position. Framing then hunts for the next start.
        RingConsumeFrame(ring);
        state.DecodeStep = DecodeSteps::Hunt;
        ++dispatched;
    }
    // The flag is cleared after the loop, so a partial frame waits until more bytes arrive.
    ring.DataArrived = 0;
    return dispatched;
}

} // namespace

LinkTickResult TickLink(LinkContext& link) {
    LinkTickResult result;
    // While the timer is stopped, the result stays all false and zero.
    if (!link.data.LinkTimerRunning) {
        return result;
    }
    result.Ran = true;
    // The send phase runs before the serial poll, so a request built this tick goes out with this
    // tick's poll.
    result.Sent = SendPhase(link, link.clock.Milliseconds());
    // Without a device nothing is polled, but bytes already in the ring are still framed.
    if (link.device != nullptr) {
        result.Polled = SerialPoll(*link.device, link.data.RxRing, link.data.TxFrame);
    }
    result.RepliesDispatched = ReceivePhase(link);
    return result;
}

} // namespace vx30
