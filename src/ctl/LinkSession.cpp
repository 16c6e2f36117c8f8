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
        error = SerialErrorText(port_.LastError());
        return false;
    }
    return true;
}

bool LinkGaveUp(const LinkFields& link) {
    const int32_t s = link.CommunicationState;
    return s == LinkState::ConnectFailed || s == LinkState::IdentityFailed ||
           s == LinkState::PollFailed;
}

std::string LinkFailureText(int32_t CommunicationState) {
    switch (CommunicationState) {
    case LinkState::ConnectFailed:
        return "the controller did not answer the echo handshake";
    case LinkState::IdentityFailed:
        return "the controller did not deliver its 32 parameters";
    case LinkState::PollFailed:
        return "the controller stopped answering";
    case LinkState::Closed:
        return "the link is closed";
    default:
        return "the link is in state " + std::to_string(CommunicationState);
    }
}

} // namespace vx30::ctl
