/*
 * Checks when the link arms and disarms day-file recording and what reaches disk. Recording is
 * armed once the identity is in and polling begins. Samples taken through `RecordAt` stay in
 * memory, and the file appears only when the link stops. Connecting again the same day loads that
 * file back. A disconnect before the identity writes nothing, and a parameter read saves first and
 * then arms again.
 */
#include "LinkRig.h"

#include "history/Recorder.h"
#include "history/TimeOfDay.h"
#include "link/ParameterTransfer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vx30::linktest {
namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The record timer at a given second of the rig's day.
void RecordAt(LinkRig& rig, int second) {
    // Keeps the rig's date and replaces only the time of day; the rig starts at 14:30:05, so
    // second 52205 gives 52205/3600 = 14, 52205/60%60 = 30 and 52205%60 = 5.
    LocalDateTime now = rig.clock.Now();
    now.Hour = second / 3600;
    now.Minute = second / 60 % 60;
    now.Second = second % 60;
    rig.clock.SetNow(now);
    rig.session.TickRecorder();
}

TEST(LinkRecording, ArmedWhenTheIdentityIsInAndSavedWhenTheLinkStops) {
    LinkRig rig;
    rig.session.Connect();
    ASSERT_TRUE(rig.RunUntil(
        [&] { return rig.state.CommunicationState == LinkState::ReadingIdentity; }, 1000));
    EXPECT_FALSE(rig.state.RecordArmed);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.state.RecordArmed; }, 1000));
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
    ASSERT_EQ(rig.events.Armed.size(), 1u);
    EXPECT_EQ(rig.events.Armed[0].Load, RecordFileLoad::Missing);
    EXPECT_TRUE(rig.events.Armed[0].Redraw.Axes); // the curve page fits its window
    // Arming records the current second, so the first `RecordAt` below starts one second later.
    EXPECT_EQ(rig.state.LastRecordSecond, SecondOfDay(rig.clock.Now()));
    const std::string file = rig.state.RecordFileName;
    EXPECT_EQ(file, rig.folder.Path() + "/Record/20240612-VX3024060017.rec");

    const int second = SecondOfDay(rig.clock.Now());
    RecordAt(rig, second + 1);
    RecordAt(rig, second + 2);
    // Two samples are held, yet nothing is on disk while the link still runs.
    EXPECT_FALSE(FileExists(file));

    rig.model.Faults().Silent = true;
    // With the controller silent, the poll fails and the link timer stops; that stop is what
    // writes the file.
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    EXPECT_FALSE(rig.state.RecordArmed);
    ASSERT_TRUE(FileExists(file));

    // Connected again the same day, the day file comes back with the samples.
    rig.model.Faults().Silent = false;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_EQ(rig.events.Armed.size(), 2u);
    EXPECT_EQ(rig.events.Armed[1].Load, RecordFileLoad::Whole);
    EXPECT_EQ(rig.state.LiveRecord->Presence[second + 1], 1);
    EXPECT_EQ(rig.state.LiveRecord->Presence[second + 2], 1);
    // Only the two seconds passed to `RecordAt` are present; second + 3 was never recorded.
    EXPECT_EQ(rig.state.LiveRecord->Presence[second + 3], 0);
}

TEST(LinkRecording, ADisconnectBeforeTheIdentityWritesNoFile) {
    LinkRig rig;
    rig.session.Connect();
    // 30 ms is still before the identity read, so recording was never armed.
    rig.RunFor(30); // within the echo handshake
    ASSERT_EQ(rig.state.CommunicationState, LinkState::Connecting);
    EXPECT_EQ(rig.session.Disconnect(), DaySave::NotAttempted);
    // Only the `Record` folder made by the rig's constructor is there.
    EXPECT_TRUE(rig.folder.Names() == std::vector<std::string>({"Record"}));
    EXPECT_FALSE(FileExists(rig.folder.Path() + "/Record/20240612-VX3024060017.rec"));
    ASSERT_EQ(rig.events.Disarmed.size(), 1u);
    EXPECT_EQ(rig.events.Disarmed[0], DaySave::NotAttempted);
}

TEST(LinkRecording, ADownLoadArmsRecordingAgain) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    const int second = SecondOfDay(rig.clock.Now());
    RecordAt(rig, second + 1);
    ASSERT_TRUE(rig.session.StartParameterRead());
    // The second arm event marks the end of the read.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.events.Armed.size() == 2; }, 5000));
    // Saved before the reload, so the sample survives it.
    EXPECT_EQ(rig.events.Armed[1].PreviousSave, DaySave::Saved);
    EXPECT_TRUE(rig.events.Armed[1].Reloaded);
    EXPECT_EQ(rig.state.LiveRecord->Presence[second + 1], 1);
    EXPECT_TRUE(rig.state.RecordArmed);
}

} // namespace
} // namespace vx30::linktest
