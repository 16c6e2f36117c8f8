#include "gateway/GatewaySession.h"

#include "link/LinkStates.h"
#include "link/LinkTiming.h"
#include "session/LinkStopReason.h"

namespace vx30::gateway {

using namespace tool;

namespace {

SessionSetup SetupOf(const GatewaySessionSetup& setup, SerialDevice& device) {
    SessionSetup session;
    session.ProgramFolder = setup.RecordFolder;
    session.TimeSource = setup.TimeSource;
    session.Device = &device;
    return session;
}

// The poll steps after the cycle's last request has been answered.
bool CycleDone(PollStep step) {
    return step == PollStep::Picture || step == PollStep::Wait;
}

} // namespace

GatewaySession::GatewaySession(GatewaySessionSetup setup)
    : setup_(std::move(setup)), topics_(TopicsOf(setup_.Name)), session_(SetupOf(setup_, device_)),
      events_(session_), reopener_(session_, setup_.PortPath) {
    // The session opens, reopens and names its own port; the link talks
    // to it through device_.
    device_.Attach(session_.Port(), session_.State().TxFrame);
    ProgramState& state = session_.State();
    state.SlaveAddress = setup_.SlaveAddress;
    state.LanguageIndex = setup_.LanguageIndex;
    state.SaveOffsetSeconds = setup_.SaveOffsetSeconds;
    state.Files = setup_.Files;
    // Link up and down and the trouble codes go into the history as the
    // link reports them; the gateway publishes them from there.
    session_.SetEventStore(setup_.Events);
    // Named by the session, never by bar code: two controllers may share
    // one, and many have none.
    session_.SetEventController(setup_.Name);
    if (setup_.FillTexts) {
        setup_.FillTexts(state.ItemTexts);
    }
}

GatewaySession::~GatewaySession() = default;

void GatewaySession::Note(const std::string& line) const {
    if (setup_.Note) {
        setup_.Note(setup_.Name + ": " + line);
    }
}

void GatewaySession::Start() {
    TryOpen(session_.TimeSource().Milliseconds());
}

void GatewaySession::TryOpen(int32_t now) {
    lastOpenTry_ = now;
    std::string error;
    if (!session_.OpenPort(setup_.PortPath, error)) {
        Note(error + "; trying again in " + std::to_string(UnattendedLog::ReconnectDelayMs / 1000) +
             " s");
        return;
    }
    opened_ = true;
    log_ = std::make_unique<UnattendedLog>(session_, events_, reopener_,
                                           [this](const std::string& line) { Note(line); });
    log_->Start();
}

SessionNews GatewaySession::LinkTick(short pollEvents) {
    SessionNews news;
    if (!opened_) {
        const int32_t now = session_.TimeSource().Milliseconds();
        if (TimeReached(now, lastOpenTry_, UnattendedLog::ReconnectDelayMs)) {
            TryOpen(now);
        }
        return news;
    }
    device_.NewTick(pollEvents);
    log_->LinkTick();
    const ProgramState& state = session_.State();
    const bool polling = state.CommunicationState == LinkState::Polling;
    if (polling && !wasPolling_) {
        news.IdentityRead = true;
    } else if (!polling && wasPolling_) {
        news.LinkDown = session_.PortLost() ? session_.PortLossText() : LinkStopReason(state);
    }
    if (polling && CycleDone(state.CommunicationStep) && !CycleDone(lastStep_)) {
        news.CycleRead = true;
    }
    wasPolling_ = polling;
    lastStep_ = polling ? state.CommunicationStep : PollStep::Parameters;
    return news;
}

void GatewaySession::RecordTick() {
    if (log_) {
        log_->RecordTick();
    }
}

bool GatewaySession::Stop() {
    if (!log_) {
        return true;
    }
    return log_->Stop();
}

void GatewaySession::SaveWritten(bool ok, const std::string& path, const std::string& error) {
    if (ok) {
        saveFailed_ = false;
        return;
    }
    saveFailed_ = true;
    Note("cannot save " + path + ": " + error + "; the samples stay in memory for the next save");
}

bool GatewaySession::Online() const {
    return session_.State().CommunicationState == LinkState::Polling;
}

} // namespace vx30::gateway
