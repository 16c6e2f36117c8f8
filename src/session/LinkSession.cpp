#include "session/LinkSession.h"

#include "history/RecordSample.h"
#include "link/ParameterTransfer.h"
#include "link/PictureTransfer.h"
#include "platform/Process.h"
#include "session/LinkStopReason.h"
#include "views/Identity.h"
#include "views/ItemDecoders.h"

#include <chrono>
#include <cstdint>

namespace vx30 {

namespace {

// Sessions started in the same second, in one process or several, still
// draw different echo bytes.
uint32_t FreshSeed(const void* session) {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks) ^ (ProcessNumber() << 16) ^
           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(session) >> 4);
}

// Demo mode has no controller parameter 2: the made-up values use the tank
// size of the settings window instead, for the range and the tank rows alike.
uint32_t TankLitres(const ProgramState& state) {
    if (state.DemoMode) {
        return state.Settings.FuelTank > 0 ? static_cast<uint32_t>(state.Settings.FuelTank) : 0;
    }
    return ControllerTankLitres(state);
}

} // namespace

bool DemoModeAllowed(LinkState link) {
    return link == LinkState::Closed || link == LinkState::ConnectFailed ||
           link == LinkState::PollFailed;
}

LinkSession::LinkSession(SessionSetup setup)
    : state_(std::make_unique<ProgramState>()), programFolder_(std::move(setup.ProgramFolder)),
      ownClock_(setup.TimeSource == nullptr ? std::make_unique<SystemClock>() : nullptr),
      clock_(setup.TimeSource != nullptr ? setup.TimeSource : ownClock_.get()),
      device_(setup.Device != nullptr ? setup.Device : &port_),
      random_(setup.Seed ? *setup.Seed : FreshSeed(this)), link_{*state_, device_, *clock_, random_,
                                                                 *this},
      history_([this](const AppendResult& result) { events_->EventStoreReported(result); }) {}

LinkSession::LinkSession(std::string programFolder)
    : LinkSession([&] {
          SessionSetup setup;
          setup.ProgramFolder = std::move(programFolder);
          return setup;
      }()) {}

LinkSession::~LinkSession() = default;

bool LinkSession::OpenPort(const SerialSettingTexts& texts, std::string& error) {
    if (!port_.Open(texts)) {
        error = port_.OpenFailureText();
        return false;
    }
    return true;
}

bool LinkSession::OpenPort(const std::string& path, std::string& error) {
    SerialSettingTexts texts;
    texts.PortName = path;
    return OpenPort(texts, error);
}

std::string LinkSession::PortErrorText() const {
    return port_.ErrorText();
}

bool LinkSession::PortLost() const {
    // A close after no failure (the end of a command) leaves no error.
    return port_.Lost();
}

std::string LinkSession::PortLossText() const {
    return port_.LossText();
}

void LinkSession::Connect() {
    LeaveDemo();
    ClearLiveRecord(*state_);
    ConnectLink(link_);
}

DaySave LinkSession::Disconnect() {
    lastStopSave_ = DaySave::NotAttempted;
    DisconnectLink(link_);
    return lastStopSave_;
}

LinkRestart LinkSession::Restart() {
    LeaveDemo();
    return RestartLink(link_);
}

LinkTickResult LinkSession::TickLink() {
    const LinkTickResult result = vx30::TickLink(link_);
    history_.LinkTicked(*state_);
    return result;
}

RecordTickResult LinkSession::TickRecorder() {
    ProgramState& state = *state_;
    history_.RetryPending(clock_->Milliseconds());
    return RecordTimerTick(state, state, state.LinkTimerRunning, state.Identity.BarcodeNo, *clock_,
                           programFolder_);
}

bool LinkSession::StartParameterRead() {
    return vx30::StartParameterRead(*state_);
}

bool LinkSession::StartParameterWrite() {
    if (!vx30::StartParameterWrite(*state_)) {
        return false;
    }
    history_.ParameterWriteStarted(*state_);
    return true;
}

bool LinkSession::StartPicture(Picture action, bool (*start)(LinkContext&)) {
    const Picture running = state_->PictureAction;
    const int32_t blocks = PictureBlock(*state_);
    if (!start(link_)) {
        return false;
    }
    history_.PictureStarted(action, running, blocks);
    return true;
}

bool LinkSession::StartPictureDownload() {
    return StartPicture(Picture::Download, vx30::StartPictureDownload);
}

bool LinkSession::StartPictureUpload() {
    return StartPicture(Picture::Upload, vx30::StartPictureUpload);
}

bool LinkSession::StartDefaultPicture() {
    return StartPicture(Picture::Default, vx30::StartDefaultPicture);
}

bool LinkSession::CancelPictureAction() {
    return vx30::CancelPictureAction(link_);
}

DemoToggle LinkSession::ToggleDemo() {
    ProgramState& state = *state_;
    if (!DemoModeAllowed(state.CommunicationState)) {
        return DemoToggle::Ignored;
    }
    return ToggleDemoMode(state, state.Identity, state);
}

void LinkSession::LeaveDemo() {
    LeaveDemoMode(*state_, state_->Identity);
    events_->DemoLeft();
}

DemoTickReport LinkSession::TickDemo() {
    ProgramState& state = *state_;
    const DemoTarget target{state, state, state.EstimatedRange, state.Settings.FuelTank};
    const DemoTickReport report = DemoTick(state, target, *clock_, random_);
    DecodeAllItemTexts();
    return report;
}

void LinkSession::DecodeItemTexts(ItemTable table) {
    ProgramState& state = *state_;
    switch (table) {
    case ItemTable::Byte:
        DecodeByteItemsWithTank(state, state.ItemTexts, TankLitres(state));
        break;
    case ItemTable::Word:
        DecodeWordItemsWithTank(state, state.ItemTexts, state.EstimatedRange, TankLitres(state));
        break;
    case ItemTable::DWord:
        DecodeDWordItems(state, state.Settings.ServiceHour, state.ItemTexts);
        break;
    }
}

void LinkSession::DecodeAllItemTexts() {
    DecodeItemTexts(ItemTable::Byte);
    DecodeItemTexts(ItemTable::Word);
    DecodeItemTexts(ItemTable::DWord);
}

void LinkSession::ReceiveNumShown(std::string_view text) {
    events_->ReceiveNumShown(text);
}

void LinkSession::AdtcCountShown(std::string_view text) {
    events_->AdtcCountShown(text);
}

void LinkSession::ItemsReceived(ItemTable table) {
    DecodeItemTexts(table);
    events_->ItemRowsRefreshed(table);
}

void LinkSession::IdentityRead() {
    ShowIdentity(state_->Identity, *state_);
    history_.ParametersRead(*state_);
    events_->IdentityShown();
}

void LinkSession::TroubleCodesRead() {
    history_.TroubleCodesRead(*state_);
}

void LinkSession::PollingBegins() {
    ProgramState& state = *state_;
    history_.PollingBegan(state);
    events_->RecordingArmed(ArmRecording(state, state.Identity.BarcodeNo, *clock_, programFolder_));
}

void LinkSession::LinkStopped() {
    if (history_.Store() != nullptr) {
        history_.LinkStopped(*state_, PortLost() ? PortLossText() : LinkStopReason(*state_));
    }
    lastStopSave_ = DisarmRecording(*state_);
    events_->RecordingDisarmed(lastStopSave_);
}

void LinkSession::PictureProgressShown(int32_t blocks) {
    events_->PictureProgressShown(blocks);
}

void LinkSession::PictureLampShown(LampColour colour) {
    history_.PictureLampShown(*state_, colour);
    events_->PictureLampShown(colour);
}

void LinkSession::CoverPictureShown() {
    events_->CoverPictureShown();
}

void LinkSession::LinkTimerSwitched(bool running) {
    events_->LinkTimerSwitched(running);
}

} // namespace vx30
