// A session as the program runs it: the real serial port code on a
// pseudo-terminal, the real clock, a tick every 10 ms, and vx30-sim on the
// other end.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "history/DayFileName.h"
#include "link/LinkStates.h"
#include "link/ParameterTransfer.h"
#include "link/ParameterUnits.h"
#include "protocol/ItemRowTable.h"
#include "session/LinkSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace vx30::e2e {
namespace {

class LiveLink {
public:
    explicit LiveLink(const std::vector<std::string>& simArguments)
        : sim(simArguments), session(SessionSetup{folder.Path(), nullptr, nullptr, 20240612u}),
          state(session.State()), port(session.Port()) {
        CreateRecordFolder(folder.Path());
    }

    // Opens the simulator's terminal and connects to it.
    bool Connect() {
        const std::string device = sim.Device();
        std::string error;
        if (device.empty() || !session.OpenPort(device, error)) {
            return false;
        }
        session.Connect();
        return true;
    }

    // Ticks every 10 ms until done() holds or the time is up.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > limit) {
                return false;
            }
            session.TickLink();
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        return true;
    }

    bool RunUntilPolling() {
        return RunUntil([&] { return state.CommunicationState == LinkState::Polling; },
                        std::chrono::seconds(3));
    }

    support::SimProcess sim;
    support::TempFolder folder;
    LinkSession session;
    ProgramState& state;
    LinePort& port;
};

TEST(LinkEndToEnd, ConnectsReadsTheIdentityAndPollsEveryHalfSecond) {
    LiveLink live({});
    ASSERT_TRUE(live.Connect());
    ASSERT_TRUE(live.RunUntilPolling());
    EXPECT_EQ(live.state.Identity.FirmwareVersion, "2.10");
    EXPECT_EQ(live.state.Identity.BarcodeNo, "VX3024060017");
    EXPECT_TRUE(live.state.RecordArmed);

    // Cycle starts over two seconds.
    std::vector<int32_t> starts;
    live.RunUntil(
        [&] {
            if (starts.empty() || starts.back() != live.state.CycleStartTime) {
                starts.push_back(live.state.CycleStartTime);
            }
            return false;
        },
        std::chrono::milliseconds(2100));
    ASSERT_GE(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i) {
        const int32_t period = starts[i] - starts[i - 1];
        EXPECT_GE(period, 500);
        // A late tick on a busy machine stretches a cycle a little; a cycle
        // of twice the length would mean a step waited for a time-out.
        EXPECT_LT(period, 750);
    }
    EXPECT_EQ(live.state.CommunicationState, LinkState::Polling);
    EXPECT_NE(live.state.ItemTexts.Cells[SpnToRow(190)][1], ""); // engine speed came in
    EXPECT_EQ(live.state.ADTC_Number, 5);
}

TEST(LinkEndToEnd, APictureGoesUpAndComesBackBitForBit) {
    LiveLink live({"--no-pacing"});
    ASSERT_TRUE(live.Connect());
    ASSERT_TRUE(live.RunUntilPolling());

    std::mt19937 bits(7);
    uint8_t sent[CoverPictureSize];
    for (uint8_t& byte : sent) {
        byte = static_cast<uint8_t>(bits());
    }
    std::copy(std::begin(sent), std::end(sent), live.state.CoverPicture);
    live.state.PictureLoaded = true;
    const auto idle = [&] { return live.state.PictureAction == Picture::None; };

    ASSERT_TRUE(live.session.StartPictureUpload());
    ASSERT_TRUE(live.RunUntil(idle, std::chrono::seconds(8)));
    ASSERT_EQ(live.state.PictureState, LampColour::Lime);

    ASSERT_TRUE(live.session.StartPictureDownload());
    EXPECT_EQ(live.state.CoverPicture[0], 0); // blanked while it comes
    ASSERT_TRUE(live.RunUntil(idle, std::chrono::seconds(8)));
    ASSERT_EQ(live.state.PictureState, LampColour::Lime);
    EXPECT_TRUE(std::equal(std::begin(sent), std::end(sent), live.state.CoverPicture));
    EXPECT_EQ(live.state.CommunicationState, LinkState::Polling);
}

TEST(LinkEndToEnd, AParameterWriteReadsBack) {
    LiveLink live({"--no-pacing"});
    ASSERT_TRUE(live.Connect());
    ASSERT_TRUE(live.RunUntilPolling());
    std::string hours;
    ParametersToUnits({live.state.Settings, hours, "."}, live.state);
    EXPECT_EQ(hours, "1200");
    live.state.Settings.LCDBrightness = 9;
    live.state.Settings.MaxSpeed = 130;

    ASSERT_TRUE(live.session.StartParameterWrite());
    ASSERT_TRUE(live.RunUntil([&] { return UpLoadWatch(live.state).StopWatching; },
                              std::chrono::seconds(5)));
    EXPECT_EQ(UpLoadWatch(live.state).Lamp, LampColour::Lime);
    EXPECT_EQ(live.state.ParameterList[0].value, 9);
    EXPECT_EQ(live.state.ParameterList[13].value, 130);

    // Read afresh from the controller.
    live.state.ParameterList[0].value = 0;
    ASSERT_TRUE(live.session.StartParameterRead());
    ASSERT_TRUE(live.RunUntil([&] { return DownLoadWatch(live.state).StopWatching; },
                              std::chrono::seconds(5)));
    EXPECT_EQ(DownLoadWatch(live.state).Lamp, LampColour::Lime);
    EXPECT_EQ(live.state.ParameterList[0].value, 9);
    EXPECT_EQ(live.state.ParameterList[13].value, 130);
}

TEST(LinkEndToEnd, ASimulatorKilledMidPollEndsInStateSix) {
    LiveLink live({});
    ASSERT_TRUE(live.Connect());
    ASSERT_TRUE(live.RunUntilPolling());
    live.RunUntil([] { return false; }, std::chrono::milliseconds(300));
    live.sim.Kill();

    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        live.RunUntil([&] { return !live.state.LinkTimerRunning; }, std::chrono::seconds(8)));
    const auto took = std::chrono::steady_clock::now() - killed;
    EXPECT_EQ(live.state.CommunicationState, LinkState::PollFailed);
    EXPECT_FALSE(live.port.IsOpen()); // the poll closed the dead device
    EXPECT_FALSE(live.state.RecordArmed);
    // Ten sends 500 ms apart, with room for a busy machine's late ticks.
    EXPECT_LT(took, std::chrono::milliseconds(7000));
}

} // namespace
} // namespace vx30::e2e
