// Two controllers watched from one thread: two sessions, two vx30-sim
// processes, one 10 ms beat. Nothing of one session may show in the other.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "history/DayFileName.h"
#include "link/LinkStates.h"
#include "session/LinkSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace vx30::e2e {
namespace {

struct Controller {
    explicit Controller(const std::vector<std::string>& simArguments)
        : sim(simArguments), session(folder.Path()) {
        CreateRecordFolder(folder.Path());
    }

    bool Connect() {
        const std::string device = sim.Device();
        std::string error;
        if (device.empty() || !session.OpenPort(device, error)) {
            return false;
        }
        session.Connect();
        return true;
    }

    support::SimProcess sim;
    support::TempFolder folder;
    LinkSession session;
};

// Ticks both sessions every 10 ms until done() holds or the time is up.
bool RunBoth(Controller& a, Controller& b, const std::function<bool()>& done,
             std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > limit) {
            return false;
        }
        a.session.TickLink();
        b.session.TickLink();
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    return true;
}

TEST(TwoSessions, PollSideBySideAndKeepTheirOwnState) {
    Controller a({"--adtc", "3", "--no-pacing"});
    Controller b({"--adtc", "7", "--no-pacing"});
    ASSERT_TRUE(a.Connect());
    ASSERT_TRUE(b.Connect());
    ProgramState& stateA = a.session.State();
    ProgramState& stateB = b.session.State();
    const auto polling = [&] {
        return stateA.CommunicationState == LinkState::Polling &&
               stateB.CommunicationState == LinkState::Polling;
    };
    ASSERT_TRUE(RunBoth(a, b, polling, std::chrono::seconds(5)));
    ASSERT_TRUE(RunBoth(
        a, b, [&] { return stateA.ADTC_Number == 3 && stateB.ADTC_Number == 7; },
        std::chrono::seconds(5)))
        << stateA.ADTC_Number << " " << stateB.ADTC_Number;

    // A picture upload on one does not disturb the other's polling.
    std::fill(std::begin(stateA.CoverPicture), std::end(stateA.CoverPicture), uint8_t{0x5A});
    stateA.PictureLoaded = true;
    ASSERT_TRUE(a.session.StartPictureUpload());
    EXPECT_EQ(stateB.PictureAction, Picture::None);
    ASSERT_TRUE(RunBoth(
        a, b, [&] { return stateA.PictureAction == Picture::None; }, std::chrono::seconds(10)));
    EXPECT_EQ(stateA.PictureState, LampColour::Lime);
    EXPECT_EQ(stateB.PictureState, LampColour::Green);
    EXPECT_EQ(stateB.CommunicationState, LinkState::Polling);
    EXPECT_EQ(stateB.CoverPicture[0], 0);

    // Each records into its own folder, and stopping one leaves the other running.
    EXPECT_TRUE(stateA.RecordArmed);
    EXPECT_TRUE(stateB.RecordArmed);
    EXPECT_EQ(a.session.Disconnect(), DaySave::Saved);
    EXPECT_TRUE(std::filesystem::exists(stateA.RecordFileName));
    EXPECT_EQ(stateA.RecordFileName.rfind(a.folder.Path(), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(stateB.RecordFileName));
    EXPECT_TRUE(stateB.LinkTimerRunning);
    const int32_t cycle = stateB.CycleStartTime;
    ASSERT_TRUE(RunBoth(
        a, b, [&] { return stateB.CycleStartTime != cycle; }, std::chrono::seconds(2)));
    EXPECT_EQ(stateB.CommunicationState, LinkState::Polling);
    EXPECT_EQ(b.session.Disconnect(), DaySave::Saved);
    EXPECT_EQ(stateB.RecordFileName.rfind(b.folder.Path(), 0), 0u);
}

} // namespace
} // namespace vx30::e2e
