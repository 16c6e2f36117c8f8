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
    link.data.PictureState = lamp;
    link.observer.PictureLampShown(lamp);
}

void AcceptPictureAnswer(LinkFields& fields) {
    AcceptReply(fields);
    fields.PictureRetryCount = 0;
}

// Everything an action starts with; the caller sets stage and block.
void StartAction(LinkContext& link, Picture action) {
    LinkFields& fields = link.data;
    fields.PictureAction = action;
    fields.EchoMatches = 0;
    fields.AwaitingReply = false;
    fields.RetryCount = 0;
    fields.PictureRetryCount = 0;
    fields.PictureMarkerEmpty = false;
    ShowLamp(link, LampColour::Green);
}

void StartBlockTransfer(LinkContext& link, Picture action) {
    StartAction(link, action);
    PictureStage(link.data) = PictureStages::First;
    PictureBlock(link.data) = 0;
    link.observer.PictureProgressShown(0);
}

void FinishAction(LinkContext& link) {
    link.data.PictureAction = Picture::None;
    PictureStage(link.data) = PictureStages::Finished;
    ShowLamp(link, LampColour::Lime);
}

// A block the controller confirmed or delivered; true when it was the one
// the transfer waited for.
bool CountBlock(LinkContext& link, int32_t blockPlusOne) {
    LinkFields& fields = link.data;
    if (blockPlusOne == 0 || blockPlusOne != PictureBlock(fields) + 1) {
        return false;
    }
    AcceptPictureAnswer(fields);
    ++PictureBlock(fields);
    link.observer.PictureProgressShown(PictureBlock(fields));
    return true;
}

} // namespace

void BlankCoverPicture(LinkData& state) {
    state.PictureLoaded = false;
    std::memset(state.CoverPicture, 0, sizeof state.CoverPicture);
    state.CoverColours = CoverPictureColours{};
}

bool PictureTransferAllowed(const LinkFields& link) {
    return link.LinkTimerRunning && link.CommunicationState == LinkState::Polling;
}

PictureRefusal PictureActionRefusal(const LinkFields& link, Picture action) {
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

bool StartPictureDownload(LinkContext& link) {
    if (PictureActionRefusal(link.data, Picture::Download) != PictureRefusal::None) {
        return false;
    }
    BlankCoverPicture(link.data);
    link.observer.CoverPictureShown();
    StartBlockTransfer(link, Picture::Download);
    return true;
}

bool StartPictureUpload(LinkContext& link) {
    if (PictureActionRefusal(link.data, Picture::Upload) != PictureRefusal::None) {
        return false;
    }
    StartBlockTransfer(link, Picture::Upload);
    return true;
}

bool StartDefaultPicture(LinkContext& link) {
    if (PictureActionRefusal(link.data, Picture::Default) != PictureRefusal::None) {
        return false;
    }
    StartAction(link, Picture::Default);
    return true;
}

bool CancelPictureAction(LinkContext& link) {
    if (!link.data.LinkTimerRunning || link.data.PictureAction == Picture::None) {
        return false;
    }
    EndPictureAction(link, LampColour::Red);
    return true;
}

void EndPictureAction(LinkContext& link, LampColour lamp) {
    if (link.data.PictureAction == Picture::None) {
        return;
    }
    link.data.PictureAction = Picture::None;
    ShowLamp(link, lamp);
}

bool PictureStep(LinkContext& link, int32_t now) {
    LinkData& state = link.data;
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
    LinkFields& fields = link.data;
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
    LinkData& state = link.data;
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
        link.observer.CoverPictureShown();
        FinishAction(link);
    }
}

void HandleWriteMemoryAnswer(LinkContext& link) {
    LinkData& state = link.data;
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
