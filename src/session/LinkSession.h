#pragma once

#include "demo/DemoMode.h"
#include "demo/DemoTick.h"
#include "events/EventStore.h"
#include "history/Recorder.h"
#include "link/LinkContext.h"
#include "link/LinkEntries.h"
#include "link/LinkSupervisor.h"
#include "platform/Clock.h"
#include "platform/LinePort.h"
#include "platform/Random.h"
#include "session/LinkHistory.h"
#include "session/ProgramState.h"
#include "session/SessionEvents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vx30 {

// Demo mode may start only while the link is stopped or has failed
// (CommunicationState 0, 2 or 6).
bool DemoModeAllowed(LinkState link);

struct SessionSetup {
    std::string ProgramFolder;         // holds the Record folder of the day files
    const Clock* TimeSource = nullptr; // not owned; null: the system clock
    SerialDevice* Device = nullptr;    // not owned; null: the session's own serial port
    std::optional<uint32_t> Seed;      // of the echo and demo numbers; none: from the time
};

// One controller's world: the program state, the serial device, the clock,
// the random source, the link over them and the recorder. The desktop
// program owns one, vx30ctl one per port; sessions share nothing, so any
// number of them can run side by side in one thread.
//
// The session runs the link and hears what it reports; it does what the
// other subsystems do about it (item texts, identity, recording) and tells
// the front end through SessionEvents.
class LinkSession final : private LinkObserver {
public:
    explicit LinkSession(SessionSetup setup = {});
    // A session on its own port and the system clock, recording into the
    // Record folder of programFolder.
    explicit LinkSession(std::string programFolder);
    ~LinkSession() override;
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    ProgramState& State() { return *state_; }
    const ProgramState& State() const { return *state_; }
    const Clock& TimeSource() const { return *clock_; }
    SeededRandom& Random() { return random_; }
    const std::string& ProgramFolder() const { return programFolder_; }
    LinkContext& Link() { return link_; }

    // Where the session tells what to show; null shows nothing.
    void SetEvents(SessionEvents* events) { events_ = events != nullptr ? events : &noEvents_; }

    // Where the session records its history: link up and down, trouble
    // codes appearing, clearing and counting up, parameter writes and cover
    // picture actions. Not owned; null records nothing. Problems of the
    // store reach the front end through SessionEvents::EventStoreReported;
    // none of them stops the link.
    void SetEventStore(EventStore* store) { history_.SetStore(store); }
    EventStore* EventHistory() const { return history_.Store(); }
    // The link's name in a program of several links; see
    // LinkHistory::SetController.
    void SetEventController(const std::string& name) { history_.SetController(name); }
    // Records an event of the front end's own, such as program start and
    // stop; nothing without a store.
    void RecordEvent(const Event& event) { history_.Record(event); }

    // The session's own port; with a device given at setup, it stays closed
    // and the link talks through that device instead.
    LinePort& Port() { return port_; }
    SerialDevice& Device() { return *device_; }

    // Opens the own port exclusively with these settings, as the RS-232
    // Setting window connects; on failure error says why, with the path.
    // A network address only starts connecting: a connection that does not
    // come up is found by the next ticks as a lost port.
    bool OpenPort(const SerialSettingTexts& texts, std::string& error);
    // The same at 38400 8N1.
    bool OpenPort(const std::string& path, std::string& error);
    // Closes the own port's handle and nothing else.
    void ClosePort() { port_.Close(); }
    // Why the own port last failed, for a person; empty when it has not.
    std::string PortErrorText() const;
    // The serial poll closed the own port after a call on it failed: the
    // device is gone (a pulled adapter, the other end of a pseudo-terminal
    // closed). The link would only find out by its time-outs, as from a
    // silent controller.
    bool PortLost() const;
    // "the port /dev/ttyUSB0 is gone: input queue: Input/output error"
    std::string PortLossText() const;

    // The port is open: demo mode ends, the live tables and the live record
    // are emptied and the echo handshake starts with the link timer.
    void Connect();

    // The port is closed, the link goes to state 0 and recording ends (the
    // day file saved when recording was armed). Returns that save.
    DaySave Disconnect();

    // The stop image: demo mode ends, then a link that gave up starts again
    // at the echo on the port it has.
    LinkRestart Restart();

    // The link timer's tick (every 10 ms); nothing while the timer is stopped.
    LinkTickResult TickLink();

    // The record timer's tick (every 500 ms).
    RecordTickResult TickRecorder();

    // The settings window's transfers; false when the link cannot take them.
    bool StartParameterRead();
    bool StartParameterWrite();

    // The cover picture page's transfers; false when the link cannot take them.
    bool StartPictureDownload();
    bool StartPictureUpload();
    bool StartDefaultPicture();
    bool CancelPictureAction();

    // Demo mode on or off, as its menu item asks; ignored while the link
    // does not allow it.
    DemoToggle ToggleDemo();
    // Demo mode off, and the front end told.
    void LeaveDemo();
    // The demo timer's tick, with the item list's texts decoded anew.
    DemoTickReport TickDemo();

    // The item list's value texts of one table, or all three, from the live
    // tables. In demo mode the tank size is the settings window's, as there
    // is no controller parameter 2.
    void DecodeItemTexts(ItemTable table);
    void DecodeAllItemTexts();

private:
    // What the link reports.
    void ReceiveNumShown(std::string_view text) override;
    void AdtcCountShown(std::string_view text) override;
    void ItemsReceived(ItemTable table) override;
    void IdentityRead() override;
    void TroubleCodesRead() override;
    void PollingBegins() override;
    void LinkStopped() override;
    void PictureProgressShown(int32_t blocks) override;
    void PictureLampShown(LampColour colour) override;
    void CoverPictureShown() override;
    void LinkTimerSwitched(bool running) override;

    // A picture action through start, told to the history when it began.
    bool StartPicture(Picture action, bool (*start)(LinkContext&));

    std::unique_ptr<ProgramState> state_;
    std::string programFolder_;
    std::unique_ptr<SystemClock> ownClock_;
    const Clock* clock_;
    LinePort port_;
    SerialDevice* device_;
    SeededRandom random_;
    SessionEvents noEvents_;
    SessionEvents* events_ = &noEvents_;
    LinkContext link_;
    LinkHistory history_;
    DaySave lastStopSave_ = DaySave::NotAttempted;
};

} // namespace vx30
