#include "tool/UnattendedLog.h"

#include "history/DayFile.h"
#include "link/LinkStates.h"
#include "link/LinkTiming.h"
#include "session/LinkStopReason.h"

namespace vx30::tool {

namespace {

// "cannot save PATH: reason" of the last failed save.
std::string CannotSaveText(const RecorderFields& recorder) {
    return "cannot save " + recorder.RecordFileName + ": " + recorder.SaveError;
}

} // namespace

UnattendedLog::UnattendedLog(LinkSession& session, ToolEvents& events, PortReopener& reopener,
                             std::function<void(const std::string&)> note)
    : session_(session), state_(session.State()), reopener_(reopener), note_(std::move(note)) {
    events.KeepRecording = true;
    events.OnArmed = [this](const ArmResult& result) {
        if (result.Load == RecordFileLoad::Failed) {
            NoteUnreadable("", result.LoadError);
            return;
        }
        armed_ = true;
        std::string line = "recording to " + state_.RecordFileName;
        if (result.Load == RecordFileLoad::Whole || result.Load == RecordFileLoad::Short) {
            line += " (continuing the day's file)";
        }
        note_(line);
    };
    events.OnDisarmed = [this](DaySave save) {
        if (save == DaySave::Saved) {
            unsaved_ = false;
            note_("saved " + state_.RecordFileName);
        } else if (save == DaySave::Failed) {
            unsaved_ = true;
            note_(CannotSaveText(state_) + "; the samples stay in memory until a save succeeds");
        }
    };
}

void UnattendedLog::Start() {
    waiting_ = false;
    wasPolling_ = false;
    session_.Connect();
}

LinkTickResult UnattendedLog::LinkTick() {
    const int32_t now = session_.TimeSource().Milliseconds();
    if (waiting_) {
        if (TimeReached(now, failedAt_, ReconnectDelayMs)) {
            TryAgain(now);
        }
        return {};
    }
    const LinkTickResult result = session_.TickLink();
    if (!session_.Device().IsOpen()) {
        PortLost(now);
        return result;
    }
    const bool polling = state_.CommunicationState == LinkState::Polling;
    if (polling && !wasPolling_) {
        note_("connected to " + state_.Identity.BarcodeNo);
    }
    wasPolling_ = polling;
    if (LinkGaveUp(state_.CommunicationState)) {
        Failed(now);
    }
    return result;
}

void UnattendedLog::RecordTick() {
    const RecordTickResult result = session_.TickRecorder();
    if (result.DayChanged && result.Load == RecordFileLoad::Failed) {
        NoteUnreadable("a new day: ", result.LoadError);
    } else if (result.DayChanged) {
        armed_ = true;
        note_("a new day: recording to " + state_.RecordFileName);
    }
    if (result.Save == DaySave::Failed) {
        note_(CannotSaveText(state_) + "; trying again at the next save");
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

void UnattendedLog::NoteUnreadable(const std::string& lead, const std::string& reason) {
    refused_ = true;
    note_(lead + "cannot read " + state_.RecordFileName + ": " + reason +
          "; not recording, the file is left as it is");
}

void UnattendedLog::Failed(int32_t now) {
    note_(LinkStopReason(state_) + "; trying again in " + std::to_string(ReconnectDelayMs / 1000) +
          " s");
    waiting_ = true;
    failedAt_ = now;
    wasPolling_ = false;
}

void UnattendedLog::PortLost(int32_t now) {
    note_(reopener_.LossText() + "; trying again in " + std::to_string(ReconnectDelayMs / 1000) +
          " s");
    // The disconnect saves the day file, as the link's own stop would.
    session_.Disconnect();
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
        note_(CannotSaveText(state_) + "; trying again in " +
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

} // namespace vx30::tool
