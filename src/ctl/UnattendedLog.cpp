#include "ctl/UnattendedLog.h"

#include "history/DayFile.h"
#include "link/LinkStates.h"
#include "link/LinkTiming.h"

namespace vx30::ctl {

UnattendedLog::UnattendedLog(LinkSession& session, ToolEvents& events, PortReopener& reopener,
                             std::function<void(const std::string&)> note)
    : session_(session), state_(session.State()), reopener_(reopener), note_(std::move(note)) {
    events.KeepRecording = true;
    events.OnArmed = [this](const ArmResult& result) {
        std::string line = "recording to " + state_.RecordFileName;
        if (result.Load == RecordFileLoad::Whole || result.Load == RecordFileLoad::Short) {
            line += " (continuing the day's file)";
        } else if (result.Load == RecordFileLoad::Failed) {
            line += " (the file there could not be read)";
        }
        note_(line);
    };
    events.OnDisarmed = [this](DaySave save) {
        if (save == DaySave::Saved) {
            unsaved_ = false;
            note_("saved " + state_.RecordFileName);
        } else if (save == DaySave::Failed) {
            unsaved_ = true;
            note_("cannot save " + state_.RecordFileName +
                  "; the samples stay in memory until a save succeeds");
        }
    };
}

void UnattendedLog::Start() {
    waiting_ = false;
    wasPolling_ = false;
    session_.Connect();
}

void UnattendedLog::LinkTick() {
    const int32_t now = session_.TimeSource().Milliseconds();
    if (waiting_) {
        if (TimeReached(now, failedAt_, ReconnectDelayMs)) {
            TryAgain(now);
        }
        return;
    }
    session_.TickLink();
    const bool polling = state_.CommunicationState == LinkState::Polling;
    if (polling && !wasPolling_) {
        note_("connected to " + state_.Identity.BarcodeNo);
    }
    wasPolling_ = polling;
    if (LinkGaveUp(state_.CommunicationState)) {
        Failed(now);
    }
}

void UnattendedLog::RecordTick() {
    const RecordTickResult result = session_.TickRecorder();
    if (result.DayChanged) {
        note_("a new day: recording to " + state_.RecordFileName);
    }
    if (result.Save == DaySave::Failed) {
        note_("cannot save " + state_.RecordFileName + "; trying again at the next save");
    }
}

bool UnattendedLog::Stop() {
    // A save that goes through here (armed) clears unsaved_ by the hook.
    session_.Disconnect();
    waiting_ = false;
    return SaveKept();
}

int32_t UnattendedLog::RecordedSeconds() const {
    int32_t count = 0;
    for (uint8_t present : state_.LiveRecord->Presence) {
        count += present != 0 ? 1 : 0;
    }
    return count;
}

void UnattendedLog::Failed(int32_t now) {
    note_(LinkFailureText(state_.CommunicationState) + "; trying again in " +
          std::to_string(ReconnectDelayMs / 1000) + " s");
    waiting_ = true;
    failedAt_ = now;
    wasPolling_ = false;
}

bool UnattendedLog::SaveKept() {
    if (!unsaved_) {
        return true;
    }
    if (SaveDayFile(state_)) {
        unsaved_ = false;
        note_("saved " + state_.RecordFileName);
        return true;
    }
    return false;
}

void UnattendedLog::TryAgain(int32_t now) {
    failedAt_ = now;
    // Both ways of starting again replace the live record.
    if (!SaveKept()) {
        note_("cannot save " + state_.RecordFileName + " yet; trying again in " +
              std::to_string(ReconnectDelayMs / 1000) + " s");
        return;
    }
    if (session_.Device().IsOpen()) {
        session_.Restart();
        waiting_ = false;
        note_("connecting again");
        return;
    }
    std::string error;
    if (!reopener_.Reopen(error)) {
        note_("cannot open the port again (" + error + "); trying again in " +
              std::to_string(ReconnectDelayMs / 1000) + " s");
        return;
    }
    session_.Connect();
    waiting_ = false;
    note_("port open again; connecting");
}

} // namespace vx30::ctl
