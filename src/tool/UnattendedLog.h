#pragma once

#include "history/Recorder.h"
#include "session/LinkSession.h"
#include "tool/ToolEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vx30::tool {

// Opens the port again when the link has lost it (a pulled adapter).
class PortReopener {
public:
    virtual ~PortReopener() = default;
    virtual bool Reopen(std::string& error) = 0;
    // What became of the port, once the serial poll has closed it.
    virtual std::string LossText() const { return "the port is gone"; }
};

// The usual reopener: the session opens its port at path again.
class SessionPortReopener final : public PortReopener {
public:
    SessionPortReopener(LinkSession& session, std::string path)
        : session_(session), path_(std::move(path)) {}
    bool Reopen(std::string& error) override { return session_.OpenPort(path_, error); }
    std::string LossText() const override { return session_.PortLossText(); }

private:
    LinkSession& session_;
    std::string path_;
};

// The logger: the link and the recorder as the program runs them, with a
// patient user who, whenever the link fails, waits five seconds and starts
// it again: a restart from the stop image when the port is still open,
// otherwise the port reopened and a fresh connect. A port that goes away
// (the serial poll closed it) ends the link at once, with the day file
// saved, rather than after the time-outs of a silent controller. Recording is armed by the
// connect sequence and saved by the link's stop, as in the program.
//
// Nothing recorded is given up: when a save fails, the samples stay in
// memory, and the link is not restarted (a restart reloads or clears the
// live record) until a save has gone through. A day file that is there but
// cannot be read is never recorded onto: the link goes on, and every
// connect and every new day tries again.
class UnattendedLog {
public:
    static constexpr int32_t ReconnectDelayMs = 5000;

    // events must be the session's events; the log takes its recording
    // hooks. note gets one line for a person per thing worth knowing.
    UnattendedLog(LinkSession& session, ToolEvents& events, PortReopener& reopener,
                  std::function<void(const std::string&)> note);

    // Connects on the open port.
    void Start();

    // Every 10 ms: the link's tick, or the wait for the next try. What the
    // link did (nothing while it waits), for counting frames.
    LinkTickResult LinkTick();

    // Every 500 ms: the recorder's tick.
    void RecordTick();

    // The disconnect: the port closed, the day file saved. True when every
    // recorded second is in the day file.
    bool Stop();

    // Waiting for the next try after a failure.
    bool Waiting() const { return waiting_; }
    // Seconds present in the live record.
    int32_t RecordedSeconds() const;
    // A day file could not be read (so it was not recorded onto) and no
    // other was recorded onto in this run: the log recorded nothing.
    bool OnlyUnreadableDayFiles() const { return refused_ && !armed_; }

private:
    void Failed(int32_t now);
    void PortLost(int32_t now);
    // The day file RecordFileName names is there but cannot be read.
    void NoteUnreadable(const std::string& lead, const std::string& reason);
    void TryAgain(int32_t now);
    bool SaveKept();

    LinkSession& session_;
    ProgramState& state_;
    PortReopener& reopener_;
    std::function<void(const std::string&)> note_;
    bool waiting_ = false;
    int32_t failedAt_ = 0;
    bool unsaved_ = false; // the live record holds samples its day file lacks
    bool wasPolling_ = false;
    bool armed_ = false;   // recording was armed onto a day file in this run
    bool refused_ = false; // a day file could not be read and was left alone
};

} // namespace vx30::tool
