#pragma once

#include "ctl/LinkSession.h"
#include "history/Recorder.h"
#include "link/LinkContext.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vx30::ctl {

// Opens the port again when the link has lost it (a pulled adapter).
class PortReopener {
public:
    virtual ~PortReopener() = default;
    virtual bool Reopen(std::string& error) = 0;
    // What became of the port, once the serial poll has closed it.
    virtual std::string LossText() const { return "the port is gone"; }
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
// live record) until a save has gone through.
class UnattendedLog {
public:
    static constexpr int32_t ReconnectDelayMs = 5000;

    // events must be the link's events; the log takes its recording hooks.
    // note gets one line for a person per thing worth knowing.
    UnattendedLog(LinkContext& link, SessionEvents& events, PortReopener& reopener,
                  std::function<void(const std::string&)> note);

    // Connects on the open port.
    void Start();

    // Timer2, every 10 ms: the link's tick, or the wait for the next try.
    void Timer2();

    // Timer3, every 500 ms: the recorder's tick.
    void Timer3();

    // The disconnect: the port closed, the day file saved. True when every
    // recorded second is in the day file.
    bool Stop();

    // Waiting for the next try after a failure.
    bool Waiting() const { return waiting_; }
    // Seconds present in the live record.
    int32_t RecordedSeconds() const;

private:
    void Failed(int32_t now);
    void PortLost(int32_t now);
    void TryAgain(int32_t now);
    bool SaveKept();

    LinkContext& link_;
    PortReopener& reopener_;
    std::function<void(const std::string&)> note_;
    bool waiting_ = false;
    int32_t failedAt_ = 0;
    bool unsaved_ = false; // the live record holds samples its day file lacks
    bool wasPolling_ = false;
};

} // namespace vx30::ctl
