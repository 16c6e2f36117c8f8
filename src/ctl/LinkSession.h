#pragma once

#include "link/LinkContext.h"
#include "link/LinkEvents.h"
#include "link/ProgramState.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vx30::ctl {

// What the headless tool shows of the link's events; every hook is optional.
class SessionEvents final : public LinkEvents {
public:
    // Recording stays armed only for the logger. Other commands watch or
    // transfer: the connect arms it as in the program, and it is dropped at
    // once so that the disconnect writes no day file.
    bool KeepRecording = false;
    ProgramState* State = nullptr;

    std::function<void(int32_t)> OnProgress;
    std::function<void(const ArmResult&)> OnArmed;
    std::function<void(DaySave)> OnDisarmed;

    void PictureProgressShown(int32_t blocks) override;
    void RecordingArmed(const ArmResult& result) override;
    void RecordingDisarmed(DaySave save) override;
};

// Everything one run of the tool drives: the program state, the serial
// port, the real clock, the echo's random numbers and the link context over
// them, as the main window holds them.
class LinkSession {
public:
    // programFolder holds the Record folder (the logger's --dir).
    explicit LinkSession(std::string programFolder);
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Opens the port at 38400 8N1, exclusively, as the RS-232 Setting window
    // does; on failure error says why (with the path).
    bool OpenPort(const std::string& path, std::string& error);

    // The serial poll closed the port after a call on it failed: the device
    // is gone (a pulled adapter, the other end of a pseudo-terminal closed).
    // The link would only find out by its time-outs, as a silent controller.
    bool PortLost() const;
    // "the port /dev/ttyUSB0 is gone: input queue: Input/output error"
    std::string PortLossText() const;

    ProgramState& State() { return *state_; }
    LinkContext& Context() { return link_; }
    SerialPort& Port() { return port_; }
    SessionEvents& Events() { return events_; }
    const Clock& ClockNow() const { return clock_; }

private:
    std::unique_ptr<ProgramState> state_;
    SystemClock clock_;
    SerialPort port_;
    SeededRandom random_;
    SessionEvents events_;
    LinkContext link_;
};

} // namespace vx30::ctl
