/*
 * Runs the settings window's parameter transfers as states of the link supervisor. Down Load only
 * switches the link to state 3, where the supervisor re-reads all parameters and goes back to
 * polling. Up Load enters state 7: its send phase is ParameterWriteStep, and its answers come
 * through the three handlers. Together they walk UploadParaStep from entering the test mode,
 * through writing and reading back, to leaving it. Reaching state 5 again is what the watchers
 * wait for, and ParaTransferOk tells them whether the write got through.
 */
#include "link/ParameterTransfer.h"

#include "link/LinkControl.h"
#include "link/LinkStates.h"
#include "link/LinkTiming.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ParameterMessages.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TestModeMessage.h"

namespace vx30 {

namespace {

bool TransferAllowed(const LinkFields& link) {
    return link.LinkTimerRunning && link.CommunicationState == LinkState::Polling;
}

void SendTestMode(LinkData& state, uint8_t D1, int32_t now) {
    BuildTestMode(state.TxFrame, state, D1);
    MarkSent(state, now);
    // The received flag is cleared after the send, so HandleTestModeAnswer needs an answer to this
    // request.
    ClearTestModeReceived(state);
}

// Leave the test mode next, with this outcome.
void SkipToLeave(LinkFields& link, bool ok) {
    // Used on success and on failure alike, so the controller is asked to leave its test mode
    // whatever the outcome.
    link.UploadParaStep = UploadStep::LeaveTestMode;
    link.AwaitingReply = false;
    link.RetryCount = 0;
    link.ParaTransferOk = ok;
}

} // namespace

bool StartParameterRead(LinkFields& link) {
    if (!TransferAllowed(link)) {
        return false;
    }
    // Clearing AwaitingReply and RetryCount gives state 3 a fresh send budget of
    // IdentitySendLimit.
    link.EchoMatches = 0;
    link.AwaitingReply = false;
    link.RetryCount = 0;
    link.CommunicationState = LinkState::ReadingIdentity;
    return true;
}

bool StartParameterWrite(LinkFields& link) {
    if (!TransferAllowed(link)) {
        return false;
    }
    // ParaTransferOk stays false until a write answer or the read-back sets it.
    link.ParaTransferOk = false;
    link.EchoMatches = 0;
    link.AwaitingReply = false;
    link.RetryCount = 0;
    link.CommunicationState = LinkState::WritingParameters;
    link.UploadParaStep = UploadStep::EnterTestMode;
    return true;
}

bool ParameterWriteStep(LinkContext& link, int32_t now) {
    LinkData& state = link.data;
    if (state.AwaitingReply) {
        if (TimeReached(now, state.LastSendTime, ParameterWriteTimeoutMs)) {
            if (state.RetryCount >= ParameterWriteSendLimit) {
                // After three unanswered sends the write gives up: ParaTransferOk is false and the
                // test mode is left next. Unlike the other states, the link does not stop.
                SkipToLeave(state, false);
                state.CycleStartTime = now;
            } else {
                state.AwaitingReply = false;
            }
        }
        return false;
    }
    switch (state.UploadParaStep) {
    case UploadStep::EnterTestMode:
        SendTestMode(state, TestModeEnter, now);
        return true;
    case UploadStep::Write: {
        // k counts the settings that went into the frame. It is kept because the controller's
        // answer must report the same count.
        const int32_t k = BuildWriteParameters(state.TxFrame, state, state.Settings, state);
        state.WriteParameterCount = k;
        if (k == 0) {
            // Nothing differs: nothing to write, which counts as done.
            SkipToLeave(state, true);
            // Nothing is sent this tick; the next tick sends the leave request.
            return false;
        }
        MarkSent(state, now);
        return true;
    }
    case UploadStep::ReadBack:
        // The read-back asks for all parameters again with their flags cleared, so only this read
        // can complete it.
        ClearParameterFlags(state);
        BuildReadParameters(state.TxFrame, state, IdentityParameterIds);
        MarkSent(state, now);
        return true;
    case UploadStep::LeaveTestMode:
        SendTestMode(state, TestModeLeave, now);
        return true;
    default:
        return false;
    }
}

void HandleTestModeAnswer(LinkContext& link) {
    LinkData& state = link.data;
    const TestModeInfo& info = state.Test_Mode_Info;
    // Ignores answers that lack the received flag, arrive outside state 7, or carry another test
    // number.
    if (!info.Rcv || state.CommunicationState != LinkState::WritingParameters ||
        info.TestNo != TestModeNumber) {
        return;
    }
    // Each D1 moves only its own step, so a repeated enter answer after the write has begun
    // changes nothing.
    if (info.D1 == TestModeEnter && state.UploadParaStep == UploadStep::EnterTestMode) {
        state.UploadParaStep = UploadStep::Write;
        AcceptReply(state);
    } else if (info.D1 == TestModeLeave && state.UploadParaStep == UploadStep::LeaveTestMode) {
        // Polling resumes at the step it had left.
        state.CommunicationState = LinkState::Polling;
        AcceptReply(state);
    }
}

void HandleWriteParametersAnswer(LinkContext& link) {
    LinkData& state = link.data;
    if (state.CommunicationState != LinkState::WritingParameters) {
        return;
    }
    // Any write answer first sets the step back to Write. If the count taken differs, the time-out
    // sends the write again. Example: 4 settings built and 4 taken, so the step moves to ReadBack.
    state.UploadParaStep = UploadStep::Write;
    if (WriteParametersTaken(state.RxRing) == state.WriteParameterCount) {
        state.UploadParaStep = UploadStep::ReadBack;
        AcceptReply(state);
        state.ParaTransferOk = true;
    }
}

void HandleParameterReadBack(LinkContext& link) {
    LinkData& state = link.data;
    // Only the read-back this step asked for counts. A poll read still on its
    // way when the write began would otherwise find the other 29 entries
    // valid from earlier, skip the test mode and the write, and report
    // success with nothing written.
    if (state.CommunicationState != LinkState::WritingParameters ||
        state.UploadParaStep != UploadStep::ReadBack || !AllParametersValid(state)) {
        return;
    }
    // The observer is told as after a Down Load, since all parameters have just been re-read.
    link.observer.IdentityRead();
    state.UploadParaStep = UploadStep::LeaveTestMode;
    AcceptReply(state);
    state.CycleStartTime = link.clock.Milliseconds();
    state.ParaTransferOk = true;
}

ParameterWatch DownLoadWatch(const LinkFields& link) {
    ParameterWatch watch;
    // LinkStopped covers the even states: 0, and the failed states 2, 4 and 6.
    if (LinkStopped(link.CommunicationState)) {
        watch.StopWatching = true;
        watch.Lamp = LampColour::Red;
    } else if (link.CommunicationState == LinkState::Polling) {
        watch.StopWatching = true;
        watch.Lamp = LampColour::Lime;
        watch.RefreshControls = true;
    }
    return watch;
}

ParameterWatch UpLoadWatch(const LinkFields& link) {
    ParameterWatch watch;
    if (LinkStopped(link.CommunicationState)) {
        watch.StopWatching = true;
        watch.Lamp = LampColour::Red;
    } else if (link.CommunicationState == LinkState::Polling) {
        watch.StopWatching = true;
        // Polling again is not enough on its own: a write that gave up also returns to state 5
        // after leaving the test mode, so ParaTransferOk picks the lamp.
        watch.Lamp = link.ParaTransferOk ? LampColour::Lime : LampColour::Red;
        watch.RefreshControls = true;
    }
    return watch;
}

} // namespace vx30
