#include "link/LinkDispatch.h"

#include "link/LinkControl.h"
#include "link/LinkStates.h"
#include "link/LinkTexts.h"
#include "link/LinkTiming.h"
#include "link/ParameterTransfer.h"
#include "link/PictureTransfer.h"
#include "protocol/AdtcMessages.h"
#include "protocol/EchoMessage.h"
#include "protocol/ItemMessages.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ParameterMessages.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TestModeMessage.h"
#include "serial/RxRingOps.h"

namespace vx30 {

namespace {

bool AtPollStep(const LinkFields& fields, PollStep step) {
    return fields.CommunicationState == LinkState::Polling && fields.CommunicationStep == step;
}

void ShowAdtcCount(LinkContext& link) {
    link.observer.AdtcCountShown(AdtcNumberText(link.data.ADTC_Number).View());
}

void EchoAnswer(LinkContext& link) {
    LinkData& state = link.data;
    if (!EchoReplyMatches(state.RxRing, state.EchoBytes[0], state.EchoBytes[1])) {
        return; // the echo times out and goes again with new bytes
    }
    AcceptReply(state);
    if (++state.EchoMatches >= EchoMatchesNeeded) {
        state.EchoMatches = 0;
        if (state.CommunicationState == LinkState::Connecting) {
            state.CommunicationState = LinkState::ReadingIdentity;
        }
    }
}

// The controller holds fewer records than we do: it holds none (P23 of 0),
// or it cleared codes and closed up the rest (P23 below ADTC_Number), so
// that our record numbers no longer name its records. Ours are dropped and
// read anew; kept, they would show codes long gone, for good, as
// ADTC_Number would stay above P23 and no record would be asked for again.
bool ControllerDroppedRecords(const LiveTables& tables) {
    return ParameterValue(tables, ParameterId::AdtcRecordCount) < tables.ADTC_Number;
}

void ParametersAnswer(LinkContext& link) {
    LinkData& state = link.data;
    DecodeReadParameters(state.RxRing, state);
    if (state.CommunicationState == LinkState::ReadingIdentity) {
        if (!AllParametersValid(state)) {
            return;
        }
        link.observer.IdentityRead();
        link.observer.PollingBegins();
        state.CommunicationState = LinkState::Polling;
        state.CommunicationStep = PollStep::Parameters;
        AcceptReply(state);
        state.CycleStartTime = link.clock.Milliseconds();
    } else if (AtPollStep(state, PollStep::Parameters)) {
        if (!PollParametersValid(state)) {
            return;
        }
        state.CommunicationStep = PollStep::ByteItems;
        AcceptReply(state);
        if (ControllerDroppedRecords(state)) {
            DropAllAdtcRecords(state);
            ShowAdtcCount(link);
            link.observer.TroubleCodesRead();
        }
    } else {
        HandleParameterReadBack(link);
    }
}

// Codes 34, 35, 36: decode, move on to the next step when the set is
// complete, then tell the observer which table was refilled.
template <typename Decode, typename Complete>
void ItemsAnswer(LinkContext& link, Decode decode, Complete complete, PollStep step, PollStep next,
                 ItemTable table) {
    LinkData& state = link.data;
    decode(state.RxRing, state);
    if (AtPollStep(state, step) && complete(state)) {
        state.CommunicationStep = next;
        AcceptReply(state);
    }
    link.observer.ItemsReceived(table);
}

void AdtcAnswer(LinkContext& link) {
    LinkData& state = link.data;
    DecodeReadAdtc(state.RxRing, state);
    if (AtPollStep(state, PollStep::Adtc)) {
        AcceptReply(state);
        // With an alert the alert's record is asked for every time: step 4
        // would never run out of requests.
        if (ParameterValue(state, ParameterId::AdtcAlert) != 0) {
            state.CommunicationStep = PollStep::Picture;
            ShowAdtcCount(link);
            link.observer.TroubleCodesRead();
            return;
        }
    }
    ShowAdtcCount(link);
}

} // namespace

void DispatchReply(LinkContext& link) {
    LinkData& state = link.data;
    switch (RingByte(state.RxRing, 1)) {
    case FunctionCode::Echo:
        EchoAnswer(link);
        break;
    case FunctionCode::ReadParameters:
        ParametersAnswer(link);
        break;
    case FunctionCode::WriteParameters:
        HandleWriteParametersAnswer(link);
        break;
    case FunctionCode::ReadMemory:
        HandleReadMemoryAnswer(link);
        break;
    case FunctionCode::WriteMemory:
        HandleWriteMemoryAnswer(link);
        break;
    case FunctionCode::ReadByteItems:
        ItemsAnswer(link, DecodeReadByteItems, ByteItemsComplete, PollStep::ByteItems,
                    PollStep::WordItems, ItemTable::Byte);
        break;
    case FunctionCode::ReadWordItems:
        ItemsAnswer(link, DecodeReadWordItems, WordItemsComplete, PollStep::WordItems,
                    PollStep::DWordItems, ItemTable::Word);
        break;
    case FunctionCode::ReadDWordItems:
        ItemsAnswer(link, DecodeReadDWordItems, DWordItemsComplete, PollStep::DWordItems,
                    PollStep::Adtc, ItemTable::DWord);
        break;
    case FunctionCode::TestMode:
        DecodeTestMode(state.RxRing, state);
        HandleTestModeAnswer(link);
        break;
    case FunctionCode::ReadAdtc:
        AdtcAnswer(link);
        break;
    default:
        break; // code 39 and anything else: framed and dropped
    }
}

} // namespace vx30
