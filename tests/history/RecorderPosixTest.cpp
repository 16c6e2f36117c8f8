// The recorder against what only POSIX systems have: a file-size limit (a
// full disk), /dev/zero, permission bits.

#include "history/Recorder.h"
#include "support/RecorderFixture.h"

#include "history/DayFileName.h"
#include "history/RecordFile.h"
#include "history/RecordSample.h"
#include "session/ProgramState.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {
namespace {

class RecorderPosixTest : public RecorderFixture {};

TEST_F(RecorderPosixTest, FailedSaveIsRetriedByTheNextSaveAndKeepsTheOldFile) {
    ArmAt(At(5, 12, 9, 59));
    TickAt(At(5, 12, 10, 0));
    const std::vector<uint8_t> good = support::ReadBytes(DayFile(5));

    TickAt(At(5, 12, 19, 59));
    {
        support::FileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Ok());
        EXPECT_EQ(TickAt(At(5, 12, 20, 0)).Save, DaySave::Failed);
    }
    EXPECT_EQ(support::ReadBytes(DayFile(5)), good);
    EXPECT_EQ(state.LiveRecord->Presence[Slot(12, 20, 0)], 1) << "recording goes on in memory";
    EXPECT_EQ(RecordFolderNames(), std::vector<std::string>{"20120305-AB12.rec"});

    EXPECT_EQ(TickAt(At(5, 12, 30, 0)).Save, DaySave::Saved);
    auto file = FileRecord(5);
    EXPECT_EQ(file->Presence[Slot(12, 19, 59)], 1);
    EXPECT_EQ(file->Presence[Slot(12, 20, 0)], 1);
    EXPECT_EQ(file->Presence[Slot(12, 30, 0)], 1);
}

TEST_F(RecorderPosixTest, ReArmingWithAFailedSaveKeepsTheLiveRecord) {
    ArmAt(At(5, 12, 0, 0));
    TickAt(At(5, 12, 0, 1));
    support::FileSizeLimit fullDisk(4096);
    ASSERT_TRUE(fullDisk.Ok());
    const ArmResult again = ArmAt(At(5, 12, 0, 3));
    EXPECT_EQ(again.PreviousSave, DaySave::Failed);
    EXPECT_FALSE(again.Reloaded);
    EXPECT_EQ(state.LiveRecord->Presence[Slot(12, 0, 1)], 1);
    EXPECT_TRUE(state.RecordArmed);
}

// Today's day file exists but cannot be read: recording onto it would put
// this connection's samples alone in its place. The link goes on; nothing
// is recorded or saved, and the thing in the file's place is left as it is.
TEST_F(RecorderPosixTest, ADayFileThatCannotBeReadIsNeitherArmedOntoNorReplaced) {
    const struct {
        const char* What;
        std::function<void(const std::string&)> Make;
        bool Root; // the case holds for root too
    } cases[] = {
        {"a folder",
         [](const std::string& path) {
             ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
             support::WriteBytes(path + "/inside", {7});
         },
         true},
        {"a link to a device",
         [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }, true},
        {"a file without read permission",
         [](const std::string& path) {
             support::WriteBytes(path, {1, 2, 3});
             ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        if (!c.Root && ::geteuid() == 0) {
            continue; // root reads any file
        }
        support::TempFolder folder;
        ASSERT_TRUE(CreateRecordFolder(folder.Path()));
        const std::string path = DayFilePath(folder.Path(), At(5, 0, 0, 0), "AB12");
        c.Make(path);
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        ProgramState s;
        s.Identity.BarcodeNo = "AB12";
        s.LinkTimerRunning = true;
        s.LiveRecord->Presence[Slot(1, 0, 0)] = 1;
        clock.SetNow(At(5, 10, 9, 58));
        const ArmResult arm = ArmRecording(s, s.Identity.BarcodeNo, clock, folder.Path());
        EXPECT_EQ(arm.Load, RecordFileLoad::Failed);
        EXPECT_FALSE(arm.LoadError.empty());
        EXPECT_FALSE(s.RecordArmed);
        EXPECT_EQ(s.RecordFileName, path) << "named, so that the user can be told which";
        EXPECT_EQ(s.LiveRecord->Presence[Slot(1, 0, 0)], 0);

        clock.SetNow(At(5, 10, 9, 59));
        EXPECT_FALSE(
            RecordTimerTick(s, s, s.LinkTimerRunning, s.Identity.BarcodeNo, clock, folder.Path())
                .Sampled);
        clock.SetNow(At(5, 10, 10, 0));
        EXPECT_EQ(
            RecordTimerTick(s, s, s.LinkTimerRunning, s.Identity.BarcodeNo, clock, folder.Path())
                .Save,
            DaySave::NotAttempted);
        EXPECT_EQ(DisarmRecording(s), DaySave::NotAttempted);

        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
}

} // namespace
} // namespace vx30
