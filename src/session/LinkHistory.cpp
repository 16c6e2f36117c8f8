#include "session/LinkHistory.h"

#include "events/TroubleCodeEvents.h"
#include "link/LinkTiming.h"
#include "protocol/ParameterMessages.h"
#include "protocol/ProtocolConstants.h"

#include <algorithm>

namespace vx30 {

namespace {

bool SameEntry(const AdtcEntry& a, const AdtcEntry& b) {
    return a.valid == b.valid && a.record.LampStatus == b.record.LampStatus &&
           a.record.Fmi == b.record.Fmi && a.record.OccurrenceCount == b.record.OccurrenceCount &&
           a.record.Spn == b.record.Spn && a.record.EngineHours == b.record.EngineHours;
}

EventKind PictureKind(Picture action) {
    switch (action) {
    case Picture::Upload:
        return EventKind::PictureUpload;
    case Picture::Default:
        return EventKind::PictureDefault;
    default:
        return EventKind::PictureDownload;
    }
}

} // namespace

void LinkHistory::SetStore(EventStore* store) {
    store_ = store;
    waiting_ = false;
    recorded_.Held = false;
    seen_.Held = false;
}

void LinkHistory::SetController(const std::string& name) {
    controller_ = name;
    // The codes last set against are another key's.
    recorded_.Held = false;
    seen_.Held = false;
}

std::string LinkHistory::OpenCodesKey() const {
    // A link name holds no control characters, so the two parts never run
    // into another link's key.
    return controller_.empty() ? barCode_ : controller_ + '\x1f' + barCode_;
}

void LinkHistory::RecordOfLink(Event event) {
    event.Controller = controller_;
    Record(event);
}

void LinkHistory::Report(const AppendResult& result) {
    const bool waiting = result.Outcome == AppendOutcome::Queued;
    // Once when events begin to wait and once when they are in after all,
    // not with every event in between.
    const bool tell = !result.SetAsidePath.empty() || result.Outcome == AppendOutcome::Lost ||
                      waiting != waiting_;
    waiting_ = waiting;
    if (tell && report_) {
        report_(result);
    }
}

void LinkHistory::Record(const Event& event) {
    if (store_ != nullptr) {
        Report(store_->Append(event));
    }
}

void LinkHistory::PollingBegan(const ProgramState& state) {
    linkUp_ = true;
    barCode_ = state.Identity.BarcodeNo;
    // The first complete read after connecting is always set against the
    // store: codes may have come and gone while the link was down.
    recorded_.Held = false;
    seen_.Held = false;
    RecordOfLink(LinkUpEvent(CurrentEventTime(), barCode_, state.Identity.FirmwareVersion));
}

void LinkHistory::LinkStopped(const ProgramState& state, const std::string& reason) {
    if (write_.Running) {
        EndParameterWrite(state);
    }
    if (!linkUp_) {
        return;
    }
    linkUp_ = false;
    RecordOfLink(LinkDownEvent(CurrentEventTime(), barCode_, reason));
}

bool LinkHistory::CodeRead::Same(const LiveTables& tables) const {
    if (!Held || tables.ParameterList[ParameterId::NewestAdtcRecord - 1].value != Newest ||
        tables.ParameterList[ParameterId::AdtcRecordCount - 1].value != Count) {
        return false;
    }
    for (int32_t i = 0; i < AdtcCapacity; ++i) {
        if (!SameEntry(tables.AdtcList[i], Records[i])) {
            return false;
        }
    }
    return true;
}

void LinkHistory::CodeRead::Keep(const LiveTables& tables) {
    Held = true;
    Newest = tables.ParameterList[ParameterId::NewestAdtcRecord - 1].value;
    Count = tables.ParameterList[ParameterId::AdtcRecordCount - 1].value;
    std::copy(std::begin(tables.AdtcList), std::end(tables.AdtcList), std::begin(Records));
}

void LinkHistory::TroubleCodesRead(const ProgramState& state) {
    if (store_ == nullptr || !linkUp_ || recorded_.Same(state)) {
        seen_.Held = false;
        return;
    }
    std::vector<OpenCode> now;
    if (!CompleteTroubleCodes(state, now)) {
        seen_.Held = false;
        return; // the rest of the records come in a later cycle
    }
    if (!seen_.Same(state)) {
        seen_.Keep(state);
        return; // to be confirmed by the next cycle
    }
    std::vector<OpenCode> open;
    const StoreStatus read = store_->OpenCodes(OpenCodesKey(), open);
    if (!read.SetAsidePath.empty()) {
        AppendResult setAside;
        setAside.Error = read.Error;
        setAside.SetAsidePath = read.SetAsidePath;
        Report(setAside);
    }
    if (!read.Ok) {
        return; // tried again with the next read
    }
    const std::vector<TroubleCodeChange> changes = TroubleCodeChanges(open, now);
    recorded_.Keep(state);
    if (changes.empty() && open == now) {
        return;
    }
    const EventTime time = CurrentEventTime();
    std::vector<Event> events;
    events.reserve(changes.size());
    for (const TroubleCodeChange& change : changes) {
        events.push_back(TroubleCodeEvent(change.Kind, time, barCode_, change.Code));
        events.back().Controller = controller_;
    }
    Report(store_->RecordTroubleCodeRead(OpenCodesKey(), std::move(events), std::move(now)));
}

void LinkHistory::ParameterWriteStarted(const ProgramState& state) {
    write_ = ParameterWrite{};
    for (const uint8_t id : WriteCandidateIds) {
        int32_t setting = 0;
        const int32_t held = state.ParameterList[id - 1].value;
        if (CandidateSetting(state.Settings, id, setting) && setting != held) {
            ParameterChange change;
            change.Id = id;
            change.OldValue = held;
            change.NewValue = setting;
            write_.Changes.push_back(change);
        }
    }
    // Nothing differs: the write sends nothing, and there is nothing to record.
    write_.Running = !write_.Changes.empty();
}

void LinkHistory::ParametersRead(const ProgramState& state) {
    if (!write_.Running || state.CommunicationState != LinkState::WritingParameters) {
        return;
    }
    // The read-back follows only a write the controller took whole.
    write_.Acknowledged = true;
    write_.ReadBack = true;
    for (ParameterChange& change : write_.Changes) {
        change.ReadBack = true;
        change.ReadBackValue = state.ParameterList[change.Id - 1].value;
    }
}

void LinkHistory::LinkTicked(const ProgramState& state) {
    if (!write_.Running) {
        return;
    }
    if (state.CommunicationState == LinkState::WritingParameters) {
        // The controller took the whole write; the step stays here at least
        // until the next tick sends the read-back.
        if (state.UploadParaStep == UploadStep::ReadBack) {
            write_.Acknowledged = true;
        }
        return;
    }
    EndParameterWrite(state);
}

void LinkHistory::EndParameterWrite(const ProgramState& state) {
    write_.Running = false;
    for (ParameterChange& change : write_.Changes) {
        change.Acknowledged = write_.Acknowledged;
    }
    // As the settings window's lamp: lime only when polling again after a
    // write that went through.
    const bool succeeded = state.CommunicationState == LinkState::Polling && state.ParaTransferOk;
    RecordOfLink(ParameterWriteEvent(CurrentEventTime(), barCode_, std::move(write_.Changes),
                                     succeeded ? ActionOutcome::Succeeded : ActionOutcome::Failed));
    write_ = ParameterWrite{};
}

void LinkHistory::PictureStarted(Picture action, Picture replaced, int32_t replacedBlocks) {
    if (picture_ != Picture::None && replaced != Picture::None) {
        RecordOfLink(PictureEvent(PictureKind(picture_), CurrentEventTime(), barCode_,
                                  picture_ == Picture::Default ? 0 : replacedBlocks,
                                  ActionOutcome::Failed));
    }
    picture_ = action;
}

void LinkHistory::PictureLampShown(const ProgramState& state, LampColour colour) {
    if (picture_ == Picture::None || colour == LampColour::Green) {
        return;
    }
    // The default picture moves no blocks; its byte holds an echo's then.
    const int32_t blocks = picture_ == Picture::Default ? 0 : PictureBlock(state);
    RecordOfLink(PictureEvent(PictureKind(picture_), CurrentEventTime(), barCode_, blocks,
                              colour == LampColour::Lime ? ActionOutcome::Succeeded
                                                         : ActionOutcome::Failed));
    picture_ = Picture::None;
}

void LinkHistory::RetryPending(int32_t nowMs) {
    if (store_ == nullptr || store_->Pending() == 0 ||
        !TimeReached(nowMs, lastRetryMs_, RetryIntervalMs)) {
        return;
    }
    lastRetryMs_ = nowMs;
    Report(store_->RetryPending());
}

} // namespace vx30
