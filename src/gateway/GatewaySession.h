#pragma once

#include "gateway/GatewayTopics.h"
#include "gateway/TickStatusPort.h"
#include "session/LinkSession.h"
#include "tool/ToolEvents.h"
#include "tool/UnattendedLog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vx30::gateway {

// One controller of the gateway: a name, a port and a session that polls
// it as `vx30ctl log` does (its own day files, a new try 5 s after the link
// fails, the port reopened when it went away), and what came of each tick
// for the publisher.
struct GatewaySessionSetup {
    std::string Name;
    std::string PortPath;
    uint8_t SlaveAddress = 6;
    std::string RecordFolder;          // holds the Record folder
    const Clock* TimeSource = nullptr; // not owned; shared by the sessions
    DayFileStore* Files = nullptr;     // not owned; null: saves on the spot
    EventStore* Events = nullptr;      // not owned; shared; null: no events recorded
    int32_t SaveOffsetSeconds = 0;
    uint8_t LanguageIndex = 0;
    // Fills the item list's names in the chosen language.
    std::function<void(ItemTextGrid&)> FillTexts;
    // One line for a person (the name is put in front).
    std::function<void(const std::string&)> Note;
};

// Requests sent to the controller and what came of them, since the start:
// answered when a reply was dispatched, failed when the next request (a
// retry, or the link starting over) went out with the last one unanswered.
struct FrameCounts {
    uint64_t Sent = 0;
    uint64_t Answered = 0;
    uint64_t Failed = 0;
};

// What one link tick brought.
struct SessionNews {
    bool CycleRead = false;              // a poll cycle has been read in full
    bool IdentityRead = false;           // the link read the 32 parameters and polls
    std::optional<std::string> LinkDown; // the link stopped polling: why
};

class GatewaySession {
public:
    explicit GatewaySession(GatewaySessionSetup setup);
    ~GatewaySession();
    GatewaySession(const GatewaySession&) = delete;
    GatewaySession& operator=(const GatewaySession&) = delete;

    // Opens the port and connects; a port that will not open is tried
    // again every 5 s.
    void Start();

    // Every 10 ms, with what poll() saw on the port just before.
    SessionNews LinkTick(short pollEvents);

    // The port's descriptor for that poll(); -1 while closed.
    int Descriptor() const { return device_.Descriptor(); }

    // Every 500 ms.
    void RecordTick();

    // The port closed and the day file saved, or handed to the writer:
    // false when a save on the spot failed (see also SaveFailed).
    bool Stop();

    // A handed-over save of this session went (not) through.
    void SaveWritten(bool ok, const std::string& path, const std::string& error);
    // The last handed-over save failed and none went through since.
    bool SaveFailed() const { return saveFailed_; }

    // Polling now.
    bool Online() const;

    const std::string& Name() const { return setup_.Name; }
    const ControllerTopics& Topics() const { return topics_; }
    const ProgramState& State() const { return session_.State(); }
    const LinkSession& Session() const { return session_; }
    int32_t RecordedSeconds() const { return log_ ? log_->RecordedSeconds() : 0; }
    const FrameCounts& Frames() const { return frames_; }

private:
    void Note(const std::string& line) const;
    void TryOpen(int32_t now);
    void CountFrames(const LinkTickResult& result);

    GatewaySessionSetup setup_;
    ControllerTopics topics_;
    TickStatusPort device_; // the session's own port, asked only when it matters
    LinkSession session_;
    tool::ToolEvents events_;
    tool::SessionPortReopener reopener_;
    std::unique_ptr<tool::UnattendedLog> log_; // once the port has opened
    bool opened_ = false;
    int32_t lastOpenTry_ = 0;
    bool wasPolling_ = false;
    PollStep lastStep_ = PollStep::Parameters;
    bool saveFailed_ = false;
    FrameCounts frames_;
    bool awaitingReply_ = false; // the last request sent has had no reply yet
};

} // namespace vx30::gateway
