#include "ctl/UnattendedLog.h"

#include "ctl/LinkFailure.h"
#include "history/DayFile.h"
#include "link/LinkEntries.h"
#include "link/LinkStates.h"
#include "link/LinkSupervisor.h"
#include "link/LinkTiming.h"

#include <cstring>

namespace vx30::ctl {

namespace {

// "cannot save PATH: reason" of the last failed save.
std::string CannotSaveText(const RecorderFields& recorder) {
    return "cannot save " + recorder.RecordFileName + ": " + recorder.SaveError;
}

} // namespace

UnattendedLog::UnattendedLog(LinkContext& link, SessionEvents& events, PortReopener& reopener,
                             std::function<void(const std::string&)> note)
    : link_(link), reopener_(reopener), note_(std::move(note)) {
    events.KeepRecording = true;
    events.OnArmed = [this](const ArmResult& result) {
        if (result.Load == RecordFileLoad::Failed) {
            NoteUnreadable("", result.LoadError);
            return;
        }
        armed_ = true;
        std::string line = "recording to " + link_.state.RecordFileName;
        if (result.Load == RecordFileLoad::Whole || result.Load == RecordFileLoad::Short) {
            line += " (continuing the day's file)";
        }
        note_(line);
    };
    events.OnDisarmed = [this](DaySave save) {
        if (save == DaySave::Saved) {
            unsaved_ = false;
            note_("saved " + link_.state.RecordFileName);
        } else if (save == DaySave::Failed) {
            unsaved_ = true;
            note_(CannotSaveText(link_.state) +
                  "; the samples stay in memory until a save succeeds");
        }
    };
}

void UnattendedLog::Start() {
    waiting_ = false;
    wasPolling_ = false;
    ConnectLink(link_);
}

void UnattendedLog::Timer2() {
    const int32_t now = link_.clock.Milliseconds();
    if (waiting_) {
        if (TimeReached(now, failedAt_, ReconnectDelayMs)) {
            TryAgain(now);
        }
        return;
    }
    Timer2Timer(link_);
    if (link_.device != nullptr && !link_.device->IsOpen()) {
        PortLost(now);
        return;
    }
    const bool polling = link_.state.CommunicationState == LinkState::Polling;
    if (polling && !wasPolling_) {
        note_("connected to " + link_.state.Identity.BarcodeNo);
    }
    wasPolling_ = polling;
    if (LinkGaveUp(link_.state)) {
        Failed(now);
    }
}

void UnattendedLog::Timer3() {
    const RecordTickResult result = RecordTimerTick(link_.state, link_.clock, link_.programFolder);
    if (result.DayChanged && result.Load == RecordFileLoad::Failed) {
        NoteUnreadable("a new day: ", result.LoadError);
    } else if (result.DayChanged) {
        armed_ = true;
        note_("a new day: recording to " + link_.state.RecordFileName);
    }
    if (result.Save == DaySave::Failed) {
        note_(CannotSaveText(link_.state) + "; trying again at the next save");
    }
}

bool UnattendedLog::Stop() {
    // A save that goes through here (armed) clears unsaved_ by the hook.
    DisconnectLink(link_);
    waiting_ = false;
    return SaveKept();
}

int32_t UnattendedLog::RecordedSeconds() const {
    int32_t count = 0;
    for (uint8_t present : link_.state.LiveRecord->Presence) {
        count += present != 0 ? 1 : 0;
    }
    return count;
}

void UnattendedLog::NoteUnreadable(const std::string& lead, const std::string& reason) {
    refused_ = true;
    note_(lead + "cannot read " + link_.state.RecordFileName + ": " + reason +
          "; not recording, the file is left as it is");
}

void UnattendedLog::Failed(int32_t now) {
    note_(LinkFailureText(link_.state) + "; trying again in " +
          std::to_string(ReconnectDelayMs / 1000) + " s");
    waiting_ = true;
    failedAt_ = now;
    wasPolling_ = false;
}

void UnattendedLog::PortLost(int32_t now) {
    note_(reopener_.LossText() + "; trying again in " + std::to_string(ReconnectDelayMs / 1000) +
          " s");
    // The disconnect saves the day file, as the link's own stop would.
    DisconnectLink(link_);
    waiting_ = true;
    failedAt_ = now;
    wasPolling_ = false;
}

bool UnattendedLog::SaveKept() {
    if (!unsaved_) {
        return true;
    }
    if (SaveDayFile(link_.state)) {
        unsaved_ = false;
        note_("saved " + link_.state.RecordFileName);
        return true;
    }
    return false;
}

void UnattendedLog::TryAgain(int32_t now) {
    failedAt_ = now;
    // Both ways of starting again replace the live record.
    if (!SaveKept()) {
        note_(CannotSaveText(link_.state) + "; trying again in " +
              std::to_string(ReconnectDelayMs / 1000) + " s");
        return;
    }
    if (link_.device != nullptr && link_.device->IsOpen()) {
        Image_StopClick(link_);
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
    ConnectLink(link_);
    waiting_ = false;
    note_("port open again; connecting");
}

} // namespace vx30::ctl
