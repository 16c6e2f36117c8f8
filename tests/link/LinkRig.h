#pragma once

// A session against the in-memory controller model, on a clock that moves
// only when a tick says so: every tick runs the link's tick and then lets
// 10 ms pass, as the real timer does.

#include "support/LinkStatePrint.h"
#include "support/TempFolder.h"

#include "history/DayFileName.h"
#include "link/LinkStates.h"
#include "platform/Clock.h"
#include "serial/Crc16.h"
#include "session/LinkSession.h"
#include "sim/ControllerModel.h"
#include "sim/SimulatedPort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx30::linktest {

using Bytes = std::vector<uint8_t>;

// A request as it went onto the line.
struct SentFrame {
    int32_t Time = 0; // process clock at the write
    Bytes Frame;
    uint8_t Code() const { return Frame.size() > 1 ? Frame[1] : 0; }
    uint8_t Count() const { return Frame.size() > 4 ? Frame[4] : 0; }
    uint16_t Address() const {
        return Frame.size() > 6 ? static_cast<uint16_t>(Frame[5] | (Frame[6] << 8)) : 0;
    }
};

inline void FixCrc(Bytes& frame) {
    const uint16_t crc = Crc16(frame.data(), frame.size() - 2);
    frame[frame.size() - 2] = static_cast<uint8_t>(crc & 0xFF);
    frame[frame.size() - 1] = static_cast<uint8_t>(crc >> 8);
}

// Sits between the program and the simulated line: notes every request and
// may change it, or lose it, before the controller sees it.
class TapDevice final : public SerialDevice {
public:
    // Returns false to lose the request on the line.
    using Rewrite = std::function<bool(Bytes&)>;

    TapDevice(SerialDevice& inner, const Clock& clock) : inner_(inner), clock_(clock) {}

    bool IsOpen() const override { return inner_.IsOpen(); }
    bool QueueStatus(SerialQueueStatus& status) override { return inner_.QueueStatus(status); }
    bool Write(const uint8_t* bytes, int32_t n) override {
        Bytes frame(bytes, bytes + n);
        Sent.push_back({clock_.Milliseconds(), frame});
        if (rewrite && !rewrite(frame)) {
            return inner_.IsOpen();
        }
        return inner_.Write(frame.data(), static_cast<int32_t>(frame.size()));
    }
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        return inner_.Read(buffer, n, received);
    }
    bool PurgeInput() override { return inner_.PurgeInput(); }
    void Close() override { inner_.Close(); }

    std::vector<SentFrame> Sent;
    Rewrite rewrite;

private:
    SerialDevice& inner_;
    const Clock& clock_;
};

// Everything the link told the window.
class RecordingEvents final : public SessionEvents {
public:
    void ReceiveNumShown(std::string_view text) override { ReceiveNum.emplace_back(text); }
    void AdtcCountShown(std::string_view text) override { AdtcCount.emplace_back(text); }
    void ItemRowsRefreshed(ItemTable table) override { Items.push_back(table); }
    void IdentityShown() override { ++Identity; }
    void PictureProgressShown(int32_t blocks) override { Progress.push_back(blocks); }
    void PictureLampShown(LampColour colour) override { Lamps.push_back(colour); }
    void CoverPictureShown() override { ++Cover; }
    void RecordingArmed(const ArmResult& result) override { Armed.push_back(result); }
    void RecordingDisarmed(DaySave save) override { Disarmed.push_back(save); }
    void LinkTimerSwitched(bool running) override { Timer.push_back(running); }
    void DemoLeft() override { ++Demo; }

    std::vector<std::string> ReceiveNum;
    std::vector<std::string> AdtcCount;
    std::vector<ItemTable> Items;
    int Identity = 0;
    std::vector<int32_t> Progress;
    std::vector<LampColour> Lamps;
    int Cover = 0;
    std::vector<ArmResult> Armed;
    std::vector<DaySave> Disarmed;
    std::vector<bool> Timer;
    int Demo = 0;
};

inline ManualClock ClockAt(int32_t ms) {
    ManualClock clock;
    clock.SetMilliseconds(ms);
    LocalDateTime now;
    now.Year = 2024;
    now.Month = 6;
    now.Day = 12;
    now.Hour = 14;
    now.Minute = 30;
    now.Second = 5;
    clock.SetNow(now);
    return clock;
}

class LinkRig {
public:
    static constexpr int32_t TickMs = 10;
    // A request that times out goes again on the tick after the time-out.
    static constexpr int32_t AfterTimeout(int32_t timeoutMs) { return timeoutMs + TickMs; }

    explicit LinkRig(const sim::ModelSettings& settings = sim::ModelSettings(),
                     int32_t startMs = 250000, int32_t bytesPerSecond = 3840)
        : clock(ClockAt(startMs)), model(settings), port(model, clock, bytesPerSecond),
          tap(port, clock), session(SessionSetup{folder.Path(), &clock, &tap, 12345u}),
          state(session.State()), link(session.Link()) {
        session.SetEvents(&events);
        CreateRecordFolder(folder.Path()); // as the program does at start
    }

    void Tick() {
        const int32_t now = clock.Milliseconds();
        if (session.TickLink().Sent) {
            // What the supervisor built, whether or not a port took it.
            Built.push_back({now, Bytes(state.TxFrame.Bytes, state.TxFrame.Bytes + 8)});
        }
        clock.Advance(TickMs);
    }

    void RunFor(int32_t ms) {
        for (int32_t t = 0; t < ms; t += TickMs) {
            Tick();
        }
    }

    // Ticks until done() holds, at most limitMs; says whether it held.
    bool RunUntil(const std::function<bool()>& done, int32_t limitMs) {
        for (int32_t t = 0; t < limitMs; t += TickMs) {
            if (done()) {
                return true;
            }
            Tick();
        }
        return done();
    }

    // Connects and runs until the link polls.
    bool ConnectAndPoll() {
        session.Connect();
        return RunUntil([&] { return state.CommunicationState == LinkState::Polling; }, 5000);
    }

    // Runs until the next poll cycle begins (a poll read goes out).
    bool RunToCycleStart() {
        const size_t before = tap.Sent.size();
        return RunUntil(
            [&] {
                for (size_t i = before; i < tap.Sent.size(); ++i) {
                    if (IsPollRead(tap.Sent[i])) {
                        return true;
                    }
                }
                return false;
            },
            3000);
    }

    static bool IsPollRead(const SentFrame& frame) {
        return frame.Code() == 30 && frame.Count() == 3;
    }

    std::vector<SentFrame> SentSince(size_t index, uint8_t code) const {
        return Only(tap.Sent, index, code);
    }

    // Requests built (the first eight bytes of each), for links without a port.
    std::vector<SentFrame> BuiltSince(size_t index, uint8_t code) const {
        return Only(Built, index, code);
    }

    static std::vector<SentFrame> Only(const std::vector<SentFrame>& all, size_t index,
                                       uint8_t code) {
        std::vector<SentFrame> frames;
        for (size_t i = index; i < all.size(); ++i) {
            if (all[i].Code() == code) {
                frames.push_back(all[i]);
            }
        }
        return frames;
    }

    int32_t Now() const { return clock.Milliseconds(); }

    support::TempFolder folder;
    ManualClock clock;
    sim::ControllerModel model;
    sim::SimulatedPort port;
    TapDevice tap;
    RecordingEvents events;
    LinkSession session;
    ProgramState& state;
    LinkContext& link;
    std::vector<SentFrame> Built;
};

} // namespace vx30::linktest
