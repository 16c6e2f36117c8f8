#include "link/PictureTransfer.h"

#include "link/LinkControl.h"
#include "link/LinkStates.h"
#include "link/LinkTiming.h"
#include "protocol/PictureMessages.h"
#include "protocol/ProtocolConstants.h"

#include <cstring>

namespace vx30 {

namespace {

static_assert(CoverPictureSize == PictureImageSize, "the picture is moved in whole blocks");

void ShowLamp(LinkContext& link, LampColour lamp) {
    link.state.PictureState = lamp;
    link.events.PictureLampShown(lamp);
}

void AcceptPictureAnswer(LinkFields& fields) {
    AcceptReply(fields);
    fields.PictureRetryCount = 0;
}

// Everything an action starts with; the caller sets stage and block.
void StartAction(LinkContext& link, int32_t action) {
    LinkFields& fields = link.state;
    fields.PictureAction = action;
    fields.EchoMatches = 0;
    fields.AwaitingReply = false;
    fields.RetryCount = 0;
    fields.PictureRetryCount = 0;
    fields.PictureMarkerEmpty = false;
    ShowLamp(link, LampColour::Green);
}

void StartBlockTransfer(LinkContext& link, int32_t action) {
    StartAction(link, action);
    PictureStage(link.state) = PictureStages::First;
    PictureBlock(link.state) = 0;
    link.events.PictureProgressShown(0);
}

void FinishAction(LinkContext& link) {
    link.state.PictureAction = Picture::None;
    PictureStage(link.state) = PictureStages::Finished;
    ShowLamp(link, LampColour::Lime);
}

// A block the controller confirmed or delivered; true when it was the one
// the transfer waited for.
bool CountBlock(LinkContext& link, int32_t blockPlusOne) {
    LinkFields& fields = link.state;
    if (blockPlusOne == 0 || blockPlusOne != PictureBlock(fields) + 1) {
        return false;
    }
    AcceptPictureAnswer(fields);
    ++PictureBlock(fields);
    link.events.PictureProgressShown(PictureBlock(fields));
    return true;
}

} // namespace

void BlankCoverPicture(ProgramState& state) {
    state.PictureLoaded = false;
    std::memset(state.CoverPicture, 0, sizeof state.CoverPicture);
    state.CoverColours = CoverPictureColours{};
}

bool PictureTransferAllowed(const LinkFields& link) {
    return link.LinkTimerRunning && link.CommunicationState == LinkState::Polling;
}

PictureRefusal PictureActionRefusal(const LinkFields& link, int32_t action) {
    if (!link.LinkTimerRunning) {
        return PictureRefusal::LinkStopped;
    }
    if (link.CommunicationState == LinkState::WritingParameters) {
        return PictureRefusal::WritingParameters;
    }
    if (!PictureTransferAllowed(link)) {
        return PictureRefusal::NotPolling;
    }
    if (action == Picture::Upload && !link.PictureLoaded) {
        return PictureRefusal::NoPictureLoaded;
    }
    return PictureRefusal::None;
}

bool DownloadPictureClick(LinkContext& link) {
    if (PictureActionRefusal(link.state, Picture::Download) != PictureRefusal::None) {
        return false;
    }
    BlankCoverPicture(link.state);
    link.events.CoverPictureShown();
    StartBlockTransfer(link, Picture::Download);
    return true;
}

bool UploadPictureClick(LinkContext& link) {
    if (PictureActionRefusal(link.state, Picture::Upload) != PictureRefusal::None) {
        return false;
    }
    StartBlockTransfer(link, Picture::Upload);
    return true;
}

bool DefaultPictureClick(LinkContext& link) {
    if (PictureActionRefusal(link.state, Picture::Default) != PictureRefusal::None) {
        return false;
    }
    StartAction(link, Picture::Default);
    return true;
}

bool CancelActionClick(LinkContext& link) {
    if (!link.state.LinkTimerRunning || link.state.PictureAction == Picture::None) {
        return false;
    }
    EndPictureAction(link, LampColour::Red);
    return true;
}

void EndPictureAction(LinkContext& link, LampColour lamp) {
    if (link.state.PictureAction == Picture::None) {
        return;
    }
    link.state.PictureAction = Picture::None;
    ShowLamp(link, lamp);
}

bool PictureStep(LinkContext& link, int32_t now) {
    ProgramState& state = link.state;
    TxFrame& frame = state.TxFrame;
    const uint8_t stage = PictureStage(state);
    const int32_t block = PictureBlock(state);
    if (state.PictureAction != Picture::None && state.PictureRetryCount >= PictureSendLimit) {
        // Five tries went unconfirmed, but the last one's time-out passed
        // unseen (a parameter transfer came between): no sixth try.
        EndPictureAction(link, LampColour::Red);
    }
    switch (state.PictureAction) {
    case Picture::None:
        state.CommunicationStep = PollStep::Wait;
        return false;
    case Picture::Download:
        if (stage == PictureStages::First) {
            BuildReadMemoryMarker(frame, state);
        } else if (stage != PictureStages::Second || !BuildReadMemoryBlock(frame, state, block)) {
            return false;
        }
        break;
    case Picture::Upload:
        if (stage == PictureStages::First) {
            if (!BuildWriteMemoryBlock(frame, state, block, state.CoverPicture)) {
                return false;
            }
        } else if (stage == PictureStages::Second) {
            BuildWriteMemoryMarker(frame, state, PictureMarkerUser[0], PictureMarkerUser[1]);
        } else {
            return false;
        }
        break;
    case Picture::Default:
        BuildWriteMemoryMarker(frame, state, PictureMarkerBuiltIn[0], PictureMarkerBuiltIn[1]);
        break;
    default:
        return false;
    }
    MarkSent(state, now, true);
    return true;
}

void GiveUpUnconfirmedPicture(LinkContext& link) {
    LinkFields& fields = link.state;
    if (!fields.PictureRequestSent || fields.PictureAction == Picture::None ||
        fields.PictureRetryCount < PictureSendLimit) {
        return;
    }
    EndPictureAction(link, LampColour::Red);
    if (fields.CommunicationStep == PollStep::Picture) {
        fields.CommunicationStep = PollStep::Wait;
    }
}

void HandleReadMemoryAnswer(LinkContext& link) {
    ProgramState& state = link.state;
    if (state.PictureAction != Picture::Download) {
        return;
    }
    const RxRing& ring = state.RxRing;
    if (PictureStage(state) == PictureStages::First) {
        if (MarkerReadShowsUserPicture(ring)) {
            AcceptPictureAnswer(state);
            PictureStage(state) = PictureStages::Second;
        } else if (IsMarkerReadReply(ring)) {
            // Not accepted: the request goes again until its tries are
            // used up, as before; only the reason of the red end is kept.
            state.PictureMarkerEmpty = true;
        }
        return;
    }
    if (PictureStage(state) != PictureStages::Second) {
        return;
    }
    // A block other than the one asked for (a late answer) is still stored.
    if (CountBlock(link, DecodeReadMemoryBlock(ring, state.CoverPicture)) &&
        PictureBlock(state) >= PictureBlockCount) {
        link.events.CoverPictureShown();
        FinishAction(link);
    }
}

void HandleWriteMemoryAnswer(LinkContext& link) {
    ProgramState& state = link.state;
    const RxRing& ring = state.RxRing;
    if (state.PictureAction == Picture::Default && MarkerWriteConfirmed(ring)) {
        // Not accepted as an answer: the cycle goes on after the time-out.
        state.PictureRetryCount = 0;
        state.PictureAction = Picture::None;
        ShowLamp(link, LampColour::Lime);
        return;
    }
    if (state.PictureAction != Picture::Upload) {
        return;
    }
    if (PictureStage(state) == PictureStages::First) {
        if (CountBlock(link, DecodeWriteMemoryBlock(ring)) &&
            PictureBlock(state) >= PictureBlockCount) {
            PictureStage(state) = PictureStages::Second;
        }
    } else if (PictureStage(state) == PictureStages::Second && MarkerWriteConfirmed(ring)) {
        AcceptPictureAnswer(state);
        FinishAction(link);
    }
}

} // namespace vx30
