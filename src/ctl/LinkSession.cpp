#include "ctl/LinkSession.h"

#include "link/LinkStates.h"

#include <chrono>
#include <unistd.h>

namespace vx30::ctl {

namespace {

uint32_t FreshSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks) ^ (static_cast<uint32_t>(::getpid()) << 16);
}

} // namespace

void SessionEvents::PictureProgressShown(int32_t blocks) {
    if (OnProgress) {
        OnProgress(blocks);
    }
}

void SessionEvents::RecordingArmed(const ArmResult& result) {
    if (!KeepRecording && State != nullptr) {
        State->RecordArmed = false;
        State->DayFileUnreadable = false;
        return;
    }
    if (OnArmed) {
        OnArmed(result);
    }
}

void SessionEvents::RecordingDisarmed(DaySave save) {
    if (OnDisarmed) {
        OnDisarmed(save);
    }
}

LinkSession::LinkSession(std::string programFolder)
    : state_(std::make_unique<ProgramState>()),
      random_(FreshSeed()), link_{*state_, &port_,  clock_,
                                  random_, events_, std::move(programFolder)} {
    events_.State = state_.get();
}

bool LinkSession::OpenPort(const std::string& path, std::string& error) {
    SerialSettingTexts texts;
    texts.PortName = path;
    if (!port_.Open(texts)) {
        error = SerialErrorText(path, port_.LastError());
        return false;
    }
    return true;
}

bool LinkSession::PortLost() const {
    // A close after no failure (the end of a command) leaves no error.
    return !port_.IsOpen() && !port_.PortName().empty() && port_.LastError().Operation != nullptr;
}

std::string LinkSession::PortLossText() const {
    return "the port " + port_.PortName() + " is gone: " + SerialErrorText(port_.LastError());
}

} // namespace vx30::ctl
