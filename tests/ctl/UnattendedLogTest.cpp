// The logger's link, recorder and reconnects against the in-memory
// controller, on a clock that moves only when the test says so.

#include "support/TempFolder.h"

#include "history/DayFileName.h"
#include "history/RecordFile.h"
#include "link/LinkStates.h"
#include "protocol/ItemRowTable.h"
#include "sim/ControllerModel.h"
#include "sim/SimulatedPort.h"
#include "tool/UnattendedLog.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30::tool {
namespace {

class TestReopener final : public PortReopener {
public:
    explicit TestReopener(sim::SimulatedPort& port) : port_(port) {}
    bool Reopen(std::string& error) override {
        ++calls;
        if (failuresLeft > 0) {
            --failuresLeft;
            error = "no such device";
            return false;
        }
        port_.SetVanished(false);
        port_.Reopen();
        return true;
    }
    int calls = 0;
    int failuresLeft = 0;

private:
    sim::SimulatedPort& port_;
};

LocalDateTime Afternoon() {
    LocalDateTime t;
    t.Year = 2024;
    t.Month = 6;
    t.Day = 12;
    t.Hour = 14;
    t.Minute = 30;
    t.Second = 5;
    return t;
}

class UnattendedLogTest : public ::testing::Test {
protected:
    explicit UnattendedLogTest(const std::string& subfolder = "")
        : programFolder(folder.Path() + subfolder) {
        clock.SetMilliseconds(100000);
        clock.SetNow(Afternoon());
        CreateRecordFolder(folder.Path());
    }

    // The link's tick every 10 ms, the recorder's every 500 ms, the wall
    // clock a second every 1000 ms.
    void Run(int32_t ms) {
        for (int32_t t = 0; t < ms; t += 10) {
            log.LinkTick();
            if (++ticks % 50 == 0) {
                log.RecordTick();
            }
            clock.Advance(10);
            if (ticks % 100 == 0) {
                LocalDateTime now = clock.Now();
                now.Second += 1;
                now.Minute += now.Second / 60;
                now.Second %= 60;
                now.Hour += now.Minute / 60;
                now.Minute %= 60;
                clock.SetNow(now);
            }
        }
    }

    bool RunUntil(const std::function<bool()>& done, int32_t limitMs) {
        for (int32_t t = 0; t < limitMs; t += 10) {
            if (done()) {
                return true;
            }
            Run(10);
        }
        return done();
    }

    bool RunUntilPolling(int32_t limitMs) {
        return RunUntil([&] { return state->CommunicationState == LinkState::Polling; }, limitMs);
    }
    bool RunUntilWaiting(int32_t limitMs) {
        return RunUntil([&] { return log.Waiting(); }, limitMs);
    }

    bool Noted(const std::string& part) const {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }

    // Seconds of the day present in the day file on the disk.
    std::vector<int32_t> FileSeconds() const {
        auto record = std::make_unique<CurveRecord>();
        const std::string path = DayFilePath(programFolder, Afternoon(), "VX3024060017");
        EXPECT_EQ(LoadRecordFile(path, *record), RecordFileLoad::Whole) << path;
        std::vector<int32_t> seconds;
        for (int32_t s = 0; s < SecondsPerDay; ++s) {
            if (record->Presence[s] != 0) {
                seconds.push_back(s);
            }
        }
        return seconds;
    }

    support::TempFolder folder;
    std::string programFolder;
    ManualClock clock;
    sim::ControllerModel model;
    sim::SimulatedPort port{model, clock};
    LinkSession session{SessionSetup{programFolder, &clock, &port, 7u}};
    ProgramState* state = &session.State();
    ToolEvents events{session};
    TestReopener reopener{port};
    std::vector<std::string> notes;
    UnattendedLog log{session, events, reopener,
                      [this](const std::string& n) { notes.push_back(n); }};
    int64_t ticks = 0;
};

constexpr int32_t SecondOfStart = 14 * 3600 + 30 * 60 + 5;

TEST_F(UnattendedLogTest, AfterTheControllerFellSilentItWaitsFiveSecondsAndGoesOnInTheSameFile) {
    log.Start();
    ASSERT_TRUE(RunUntilPolling(2000));
    EXPECT_TRUE(Noted("recording to " + programFolder + "/Record/20240612-VX3024060017.rec"));
    Run(3000);
    const int32_t firstSession = log.RecordedSeconds();
    EXPECT_GE(firstSession, 2);

    model.Faults().Silent = true;
    ASSERT_TRUE(RunUntilWaiting(7000));
    EXPECT_EQ(state->CommunicationState, LinkState::PollFailed);
    EXPECT_TRUE(Noted("saved"));
    EXPECT_EQ(static_cast<int32_t>(FileSeconds().size()), log.RecordedSeconds());

    // Nothing goes on the line while it waits.
    model.Faults().Silent = false;
    const uint32_t written = port.BytesWritten();
    Run(4900);
    EXPECT_TRUE(log.Waiting());
    EXPECT_EQ(port.BytesWritten(), written);

    ASSERT_TRUE(RunUntilPolling(2000));
    EXPECT_TRUE(Noted("connecting again"));
    EXPECT_EQ(reopener.calls, 0); // the port stayed open: a restart, no reopen
    Run(3000);
    ASSERT_TRUE(log.Stop());

    // Both sessions in one file, with the silent stretch as a gap.
    const std::vector<int32_t> seconds = FileSeconds();
    ASSERT_GE(seconds.size(), static_cast<size_t>(firstSession + 2));
    EXPECT_GT(seconds.front(), SecondOfStart);
    bool gap = false;
    for (size_t i = 1; i < seconds.size(); ++i) {
        gap = gap || seconds[i] - seconds[i - 1] > 5;
    }
    EXPECT_TRUE(gap);
    EXPECT_EQ(state->CommunicationState, LinkState::Closed);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(UnattendedLogTest, AnItemTheControllerLeavesOutIsNamedEachTime) {
    SetupItemGrid(state->ItemTexts);
    state->ItemTexts.Cells[SpnToRow(190)][ItemNameColumn] = "190 - Engine Speed";
    model.Faults().OmitSpn = 190;
    log.Start();
    ASSERT_TRUE(RunUntilWaiting(8000));
    const std::string missing = "the controller answered without SPN 190 (Engine Speed) in its "
                                "word-item reply; trying again in 5 s";
    EXPECT_TRUE(Noted(missing));
    EXPECT_FALSE(Noted("stopped answering"));
    notes.clear();
    Run(5000);
    ASSERT_TRUE(RunUntilWaiting(8000));
    EXPECT_TRUE(Noted(missing));
}

TEST_F(UnattendedLogTest, APortThatWentAwayIsOpenedAgainUntilItOpens) {
    log.Start();
    ASSERT_TRUE(RunUntilPolling(2000));
    Run(2000);
    const int32_t before = log.RecordedSeconds();

    port.SetVanished(true); // the next poll fails and closes the port
    reopener.failuresLeft = 1;
    // At once, not after the time-outs of a silent controller; saved.
    ASSERT_TRUE(RunUntilWaiting(20));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(Noted("the port is gone; trying again in 5 s"));
    EXPECT_EQ(static_cast<int32_t>(FileSeconds().size()), before);
    Run(5010);
    EXPECT_EQ(reopener.calls, 1);
    EXPECT_TRUE(Noted("cannot open the port again (no such device)"));
    EXPECT_TRUE(log.Waiting());

    Run(5000);
    EXPECT_EQ(reopener.calls, 2);
    ASSERT_TRUE(RunUntilPolling(2000));
    // The fresh connect reloaded the day file: the first session's seconds
    // are still there.
    EXPECT_GE(log.RecordedSeconds(), before);
    Run(2000);
    EXPECT_GT(log.RecordedSeconds(), before);
    EXPECT_TRUE(log.Stop());
}

class UnattendedLogWithoutFolderTest : public UnattendedLogTest {
protected:
    UnattendedLogWithoutFolderTest() : UnattendedLogTest("/later") {}
};

TEST_F(UnattendedLogWithoutFolderTest,
       SamplesThatCouldNotBeSavedAreKeptAndTheRestartWaitsForASave) {
    log.Start();
    ASSERT_TRUE(RunUntilPolling(2000));
    Run(3000);
    model.Faults().Silent = true;
    ASSERT_TRUE(RunUntilWaiting(7000));
    const std::string cannotSave = "cannot save " + programFolder +
                                   "/Record/20240612-VX3024060017.rec: No such file or directory";
    EXPECT_TRUE(Noted(cannotSave + "; the samples stay in memory until a save succeeds"));
    model.Faults().Silent = false;
    // The recorder goes on until the link gives up, as in the program.
    const int32_t recorded = log.RecordedSeconds();
    ASSERT_GE(recorded, 5);

    // A restart would reload the day file over the samples: it waits.
    Run(12000);
    EXPECT_EQ(state->CommunicationState, LinkState::PollFailed);
    EXPECT_EQ(log.RecordedSeconds(), recorded);
    EXPECT_TRUE(Noted(cannotSave + "; trying again in 5 s"));

    ASSERT_TRUE(CreateRecordFolder(programFolder));
    ASSERT_TRUE(RunUntilPolling(7000));
    EXPECT_EQ(static_cast<int32_t>(FileSeconds().size()), recorded);
    Run(2000);
    EXPECT_TRUE(log.Stop());
    EXPECT_GT(static_cast<int32_t>(FileSeconds().size()), recorded);
}

TEST_F(UnattendedLogWithoutFolderTest, AStopThatCannotSaveSaysSo) {
    log.Start();
    ASSERT_TRUE(RunUntilPolling(2000));
    Run(2000);
    EXPECT_FALSE(log.Stop());
    EXPECT_TRUE(Noted("cannot save " + programFolder +
                      "/Record/20240612-VX3024060017.rec: No such file or directory"));
    EXPECT_EQ(state->SaveError, "No such file or directory");
}

// Today's day file is there but cannot be read (a folder stands in for it
// here, which holds for root too): the log says so, records nothing onto it
// and keeps the link; the next connect tries again and, once the file can be
// recorded onto, records as usual.
TEST_F(UnattendedLogTest, AnUnreadableDayFileIsLeftAloneAndTriedAgainAtTheNextConnect) {
    const std::string path = DayFilePath(programFolder, Afternoon(), "VX3024060017");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    log.Start();
    ASSERT_TRUE(RunUntilPolling(2000));
    EXPECT_TRUE(Noted("cannot read " + path +
                      ": not a regular file (a folder); not recording, the file is left as it is"));
    EXPECT_FALSE(Noted("recording to"));
    Run(3000);
    EXPECT_EQ(state->CommunicationState, LinkState::Polling) << "the link goes on";
    EXPECT_EQ(log.RecordedSeconds(), 0);
    EXPECT_TRUE(log.OnlyUnreadableDayFiles());

    ASSERT_EQ(::rmdir(path.c_str()), 0);
    model.Faults().Silent = true;
    ASSERT_TRUE(RunUntilWaiting(7000));
    model.Faults().Silent = false;
    ASSERT_TRUE(RunUntil([&] { return Noted("recording to " + path); }, 8000));
    Run(3000);
    EXPECT_FALSE(log.OnlyUnreadableDayFiles());
    ASSERT_TRUE(log.Stop());
    EXPECT_GE(FileSeconds().size(), 2u);
}

// A day change gives the new day's file its own try.
TEST_F(UnattendedLogTest, ANewDayIsRecordedAlthoughTheDayBeforeCouldNotBe) {
    const std::string path = DayFilePath(programFolder, Afternoon(), "VX3024060017");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    log.Start();
    ASSERT_TRUE(RunUntilPolling(2000));
    EXPECT_TRUE(Noted("not a regular file (a FIFO)"));

    LocalDateTime nextDay = Afternoon();
    nextDay.Day += 1;
    nextDay.Hour = 0;
    nextDay.Minute = 0;
    nextDay.Second = 1;
    clock.SetNow(nextDay);
    Run(3000);
    const std::string nextPath = DayFilePath(programFolder, nextDay, "VX3024060017");
    EXPECT_TRUE(Noted("a new day: recording to " + nextPath));
    EXPECT_GE(log.RecordedSeconds(), 2);
    EXPECT_FALSE(log.OnlyUnreadableDayFiles());
    ASSERT_TRUE(log.Stop());
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::stat(nextPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(CurveRecordSize));
}

} // namespace
} // namespace vx30::tool
