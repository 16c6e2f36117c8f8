/*
 * Exercises the recorder through a fake clock: each test arms recording at a chosen time, sends
 * record-timer ticks at later times and checks the tick result, the shared ProgramState and the
 * day files on disk. The state carries the armed flag, the live record, the last recorded day and
 * second, the file name and the curve view, so each test depends on the order of arm, tick and
 * disarm. Times are given as day, hour, minute, second, and Slot names the entry for a time of day
 * in a record's per-second tables.
 */
#include "history/Recorder.h"
#include "support/RecorderFixture.h"

#include "history/DayFileName.h"
#include "history/RecordFile.h"
#include "history/RecordSample.h"
#include "session/ProgramState.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace vx30 {
namespace {

class RecorderTest : public RecorderFixture {};

// Sampling needs both flags; only the last of the four cases expects a sample.
TEST_F(RecorderTest, RecordsOnlyWhileTheLinkTimerRunsAndRecordingIsArmed) {
    const struct {
        bool linkTimer;
        bool armed;
        bool sampled;
    } cases[] = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        state.LinkTimerRunning = c.linkTimer;
        state.RecordArmed = c.armed;
        // The stored day matches the tick's day and its second differs, so only the two flags
        // decide whether the tick samples.
        state.LastRecordDay = 5;
        state.LastRecordSecond = 0;
        state.RecordFileName = DayFile(5);
        // Cleared for each case so a sample from the case before cannot show in the presence
        // check.
        ClearLiveRecord(state);
        EXPECT_EQ(TickAt(At(5, 8, 0, 1)).Sampled, c.sampled);
        EXPECT_EQ(state.LiveRecord->Presence[Slot(8, 0, 1)], c.sampled ? 1 : 0);
    }
}

TEST_F(RecorderTest, TwoTicksInOneSecondStoreOneSample) {
    ArmAt(At(5, 8, 0, 0));
    EXPECT_TRUE(TickAt(At(5, 8, 0, 1)).Sampled);
    // If the second tick in the same second stored again, the stored channel value would change;
    // it must still hold what the first tick stored.
    state.J1939WordItems[15].value = 1234;
    EXPECT_FALSE(TickAt(At(5, 8, 0, 1)).Sampled);
    EXPECT_EQ(WordChannelValue(*state.LiveRecord, 0, Slot(8, 0, 1)), 8000);
}

TEST_F(RecorderTest, SavesWhenATenMinuteBlockBegins) {
    ArmAt(At(5, 12, 9, 58));
    const struct {
        LocalDateTime time;
        DaySave save;
    } ticks[] = {
        {At(5, 12, 9, 59), DaySave::NotAttempted},
        {At(5, 12, 10, 0), DaySave::Saved},
        {At(5, 12, 10, 1), DaySave::NotAttempted},
        {At(5, 12, 19, 59), DaySave::NotAttempted},
        // 12:20:00 missed by the timer: the first tick of the block saves.
        {At(5, 12, 20, 1), DaySave::Saved},
        {At(5, 12, 20, 2), DaySave::NotAttempted},
    };
    for (const auto& t : ticks) {
        EXPECT_EQ(TickAt(t.time).Save, t.save) << t.time.Minute << ":" << t.time.Second;
    }
    // The file is written as a whole record whatever its contents.
    EXPECT_EQ(std::filesystem::file_size(DayFile(5)), CurveRecordSize);
    // Both saves write the same single day file.
    EXPECT_EQ(RecordFolderNames(), std::vector<std::string>{"20120305-AB12.rec"});
    auto file = FileRecord(5);
    // The saving tick's own sample is in the file, so a tick samples before it saves; the next
    // second's sample waits for the next save.
    EXPECT_EQ(file->Presence[Slot(12, 20, 1)], 1);
    EXPECT_EQ(file->Presence[Slot(12, 20, 2)], 0) << "recorded after the last save";
}

// Sessions side by side save at different seconds of each ten minutes; the
// offset moves the boundary and nothing else (midnight still saves).
TEST_F(RecorderTest, TheSaveOffsetMovesTheTenMinuteBoundary) {
    // With offset 37 the boundaries fall at 12:10:37, 12:20:37 and so on; 637 is 37 after taking
    // it modulo 600, and -1 becomes 599, so 12:09:59 saves.
    const struct {
        int32_t offset;
        LocalDateTime armed;
        std::vector<std::pair<LocalDateTime, DaySave>> ticks;
    } cases[] = {
        {37,
         At(5, 12, 9, 59),
         {{At(5, 12, 10, 0), DaySave::NotAttempted},
          {At(5, 12, 10, 36), DaySave::NotAttempted},
          {At(5, 12, 10, 37), DaySave::Saved},
          {At(5, 12, 10, 38), DaySave::NotAttempted},
          {At(5, 12, 20, 36), DaySave::NotAttempted},
          // A missed boundary saves at the first tick after it.
          {At(5, 12, 20, 40), DaySave::Saved}}},
        // The last block of the day runs into the next day's first.
        {599,
         At(5, 23, 59, 57),
         {{At(5, 23, 59, 58), DaySave::NotAttempted},
          {At(5, 23, 59, 59), DaySave::Saved},
          {At(6, 0, 0, 0), DaySave::Saved}}},
        // Out of range is taken modulo ten minutes.
        {637,
         At(5, 12, 0, 30),
         {{At(5, 12, 0, 36), DaySave::NotAttempted}, {At(5, 12, 0, 37), DaySave::Saved}}},
        {-1, At(5, 12, 9, 58), {{At(5, 12, 9, 59), DaySave::Saved}}},
    };
    for (const auto& c : cases) {
        state.SaveOffsetSeconds = c.offset;
        // Each case is armed again, so no case's last second carries over into the next.
        ArmAt(c.armed);
        for (const auto& [time, save] : c.ticks) {
            EXPECT_EQ(TickAt(time).Save, save) << c.offset << " " << time.Day << " " << time.Hour
                                               << ":" << time.Minute << ":" << time.Second;
        }
    }
}

// A front end with its own writer sees every load and save of the recorder.
TEST_F(RecorderTest, ARecorderWithFilesReadsAndWritesThroughThem) {
    // Records every path, hands loads to the real loader and refuses every save with the error
    // text "held back".
    struct CountingFiles final : DayFileStore {
        std::vector<std::string> loads;
        std::vector<std::string> saves;
        RecordFileLoad Load(const std::string& path, CurveRecord& record,
                            std::string* reason) override {
            loads.push_back(path);
            return LoadRecordFile(path, record, reason);
        }
        bool Save(const std::string& path, const CurveRecord&, std::string* error) override {
            saves.push_back(path);
            *error = "held back";
            return false;
        }
    } files;
    state.Files = &files;
    ArmAt(At(5, 12, 9, 59));
    EXPECT_EQ(TickAt(At(5, 12, 10, 0)).Save, DaySave::Failed);
    EXPECT_EQ(state.SaveError, "held back");
    // A day change at 00:00:01 saves day 5 again, which fails, and then loads day 6.
    EXPECT_EQ(TickAt(At(6, 0, 0, 1)).Save, DaySave::Failed);
    // Day 5 is loaded when arming and day 6 at the day change.
    EXPECT_EQ(files.loads, (std::vector<std::string>{DayFile(5), DayFile(6)}));
    EXPECT_EQ(files.saves, (std::vector<std::string>{DayFile(5), DayFile(5)}));
    // The file never exists, so the recorder writes only through the store it was given.
    EXPECT_FALSE(std::filesystem::exists(DayFile(5))) << "nothing written behind the store's back";
}

// The first tick of a new day may come at 00:00:00 or, when that tick was
// missed, a second later: either way the old day is saved under its own name
// and the new day starts from an empty record.
TEST_F(RecorderTest, DayChange) {
    for (const int firstSecond : {0, 1}) {
        SCOPED_TRACE(firstSecond);
        // A fresh folder and state for each pass, so the second pass does not see the first pass's
        // files.
        support::TempFolder folder;
        ASSERT_TRUE(CreateRecordFolder(folder.Path()));
        ProgramState s;
        s.Identity.BarcodeNo = "AB12";
        s.LinkTimerRunning = true;
        clock.SetNow(At(5, 23, 59, 58));
        ArmRecording(s, s.Identity.BarcodeNo, clock, folder.Path());
        clock.SetNow(At(5, 23, 59, 59));
        RecordTimerTick(s, s, s.LinkTimerRunning, s.Identity.BarcodeNo, clock, folder.Path());

        clock.SetNow(At(6, 0, 0, firstSecond));
        const RecordTickResult tick =
            RecordTimerTick(s, s, s.LinkTimerRunning, s.Identity.BarcodeNo, clock, folder.Path());
        EXPECT_TRUE(tick.DayChanged);
        EXPECT_EQ(tick.Save, DaySave::Saved);
        EXPECT_TRUE(tick.Sampled);

        // The old day's file must load in full and hold 23:59:59 but not the new day's first
        // sample.
        auto yesterday = std::make_unique<CurveRecord>();
        EXPECT_EQ(LoadRecordFile(DayFilePath(folder.Path(), At(5, 0, 0, 0), "AB12"), *yesterday),
                  RecordFileLoad::Whole);
        EXPECT_EQ(yesterday->Presence[86399], 1);
        EXPECT_EQ(yesterday->Presence[firstSecond], 0);

        EXPECT_EQ(s.RecordFileName, DayFilePath(folder.Path(), At(6, 0, 0, 0), "AB12"));
        EXPECT_EQ(s.LiveRecord->Presence[firstSecond], 1);
        EXPECT_EQ(s.LiveRecord->Presence[86399], 0);
        EXPECT_EQ(s.LastRecordDay, 6);
        EXPECT_EQ(s.LastRecordSecond, firstSecond);
        // The new day's file is not written at the day change; it appears only at its first save.
        EXPECT_FALSE(std::filesystem::exists(s.RecordFileName)) << "saved at its first save";
    }
}

TEST_F(RecorderTest, ArmRecordingLoadsTheDayFileAndResetsTheViewToLive) {
    auto earlier = std::make_unique<CurveRecord>();
    RecordSample(*earlier, state, Slot(9, 0, 0));
    ASSERT_TRUE(SaveRecordFile(DayFile(5), *earlier));
    // Set in the live record before arming; loading the day file must replace it.
    state.LiveRecord->Presence[Slot(1, 0, 0)] = 1; // must not survive
    state.ViewingFile = true;
    state.CurveView.LoadButtonPicture = FileButtonPicture;
    state.CurveView.History_Date = "20120301-AB12";

    const ArmResult arm = ArmAt(At(5, 23, 55, 30));
    EXPECT_EQ(arm.Load, RecordFileLoad::Whole);
    EXPECT_TRUE(state.RecordArmed);
    EXPECT_EQ(state.RecordFileName, DayFile(5));
    EXPECT_EQ(state.LiveRecord->Presence[Slot(9, 0, 0)], 1);
    EXPECT_EQ(state.LiveRecord->Presence[Slot(1, 0, 0)], 0);
    EXPECT_FALSE(state.ViewingFile);
    EXPECT_EQ(state.CurveView.LoadButtonPicture, LiveButtonPicture);
    EXPECT_EQ(state.CurveView.History_Date, "");
    EXPECT_EQ(state.LastRecordSecond, Slot(23, 55, 30));
    EXPECT_EQ(state.LastRecordDay, 5);
    // 23:55 is minute 1435, but a 30-minute window can start no later than minute 1410 and still
    // end at midnight.
    EXPECT_EQ(state.CurveView.ScrollPosition, 1440 - 30) << "23:55 fitted into the day";
    EXPECT_TRUE(arm.Redraw.Axes);
}

TEST_F(RecorderTest, EmptyBarcodeGivesTheDateOnlyName) {
    state.Identity.BarcodeNo = "";
    ArmAt(At(5, 10, 0, 0));
    // With no barcode the name holds nothing after the dash.
    EXPECT_EQ(std::filesystem::path(state.RecordFileName).filename(), "20120305-.rec");
    EXPECT_EQ(DisarmRecording(state), DaySave::Saved);
    EXPECT_TRUE(std::filesystem::exists(temp.Path() + "/Record/20120305-.rec"));
}

TEST_F(RecorderTest, TwoConnectionsOnOneDayShareTheFile) {
    ArmAt(At(5, 10, 0, 0));
    TickAt(At(5, 10, 0, 1));
    TickAt(At(5, 10, 0, 2));
    EXPECT_EQ(DisarmRecording(state), DaySave::Saved);

    // Without the clear, the first connection's samples would still be in memory; the sample check
    // below then shows they come back from the file.
    ClearLiveRecord(state); // the next connect clears the tables and the record
    ArmAt(At(5, 10, 5, 0));
    TickAt(At(5, 10, 5, 1));
    EXPECT_EQ(DisarmRecording(state), DaySave::Saved);
    EXPECT_FALSE(state.RecordArmed);

    auto file = FileRecord(5);
    EXPECT_EQ(file->Presence[Slot(10, 0, 1)], 1);
    EXPECT_EQ(file->Presence[Slot(10, 0, 2)], 1);
    // 10:00:03 was never ticked, and the arm at 10:05:00 itself takes no sample.
    EXPECT_EQ(file->Presence[Slot(10, 0, 3)], 0);
    EXPECT_EQ(file->Presence[Slot(10, 5, 0)], 0);
    EXPECT_EQ(file->Presence[Slot(10, 5, 1)], 1);
}

TEST_F(RecorderTest, DisarmBeforeArmWritesNothing) {
    auto earlier = std::make_unique<CurveRecord>();
    RecordSample(*earlier, state, 100);
    ASSERT_TRUE(SaveRecordFile(DayFile(5), *earlier));
    // Kept so the file can be compared byte for byte after the disarm.
    const std::vector<uint8_t> before = support::ReadBytes(DayFile(5));

    state.RecordFileName = DayFile(5);
    ClearLiveRecord(state); // connect
    // Recording was never armed, so nothing is saved and the file is unchanged.
    EXPECT_EQ(DisarmRecording(state), DaySave::NotAttempted);
    EXPECT_EQ(support::ReadBytes(DayFile(5)), before);
}

// Reading the parameters again re-arms recording while it runs: what was
// recorded since the last ten-minute save is saved first, so it survives the
// reload.
TEST_F(RecorderTest, ReArmingKeepsTheSamplesSinceTheLastSave) {
    ArmAt(At(5, 12, 0, 0));
    TickAt(At(5, 12, 0, 1));
    TickAt(At(5, 12, 0, 2));
    const ArmResult again = ArmAt(At(5, 12, 0, 3));
    // The samples since the last save are written before the file is reloaded, so both survive in
    // the live record.
    EXPECT_EQ(again.PreviousSave, DaySave::Saved);
    EXPECT_TRUE(again.Reloaded);
    EXPECT_EQ(state.LiveRecord->Presence[Slot(12, 0, 1)], 1);
    EXPECT_EQ(state.LiveRecord->Presence[Slot(12, 0, 2)], 1);
    // Sampling carries on after re-arming.
    EXPECT_TRUE(TickAt(At(5, 12, 0, 4)).Sampled);
}

TEST_F(RecorderTest, ReArmingForAnotherControllerSavesUnderTheOldName) {
    ArmAt(At(5, 12, 0, 0));
    TickAt(At(5, 12, 0, 1));
    state.Identity.BarcodeNo = "ZZ99";
    // Re-arming with a new barcode saves the current day under the old name and then switches to a
    // file that does not exist yet.
    ArmAt(At(5, 12, 0, 5));
    EXPECT_EQ(FileRecord(5)->Presence[Slot(12, 0, 1)], 1);
    EXPECT_EQ(std::filesystem::path(state.RecordFileName).filename(), "20120305-ZZ99.rec");
    // The live record now comes from the new file, so the old controller's sample is gone.
    EXPECT_EQ(state.LiveRecord->Presence[Slot(12, 0, 1)], 0);
}

TEST_F(RecorderTest, TickDrivesTheCurvePageWhileItShowsTheLiveRecord) {
    state.CurveView.CurvePageShown = true;
    ArmAt(At(5, 12, 0, 0));
    // The position counts minutes, so 600 is 10:00.
    state.CurveView.ScrollPosition = 600; // window 10:00 .. 10:30, user scrolled away
    const RecordTickResult same = TickAt(At(5, 12, 0, 1));
    EXPECT_TRUE(same.Redraw.Curve);
    EXPECT_FALSE(same.Redraw.Axes);
    EXPECT_EQ(state.CurveView.ScrollPosition, 600) << "moves only on a full minute";

    const RecordTickResult minute = TickAt(At(5, 12, 1, 0));
    EXPECT_TRUE(minute.Redraw.Axes);
    EXPECT_TRUE(minute.Redraw.Curve);
    // On a full minute the view jumps back to the current minute: 12:01 is 721.
    EXPECT_EQ(state.CurveView.ScrollPosition, 721);

    state.CurveView.CurvePageShown = false;
    const RecordTickResult hidden = TickAt(At(5, 12, 1, 1));
    EXPECT_FALSE(hidden.Redraw.Curve);
    EXPECT_FALSE(hidden.Redraw.Axes);

    state.CurveView.CurvePageShown = true;
    const RecordTickResult newDay = TickAt(At(6, 0, 0, 0));
    EXPECT_TRUE(newDay.Redraw.Axes);
    EXPECT_TRUE(newDay.Redraw.Curve);
    // The new day starts its view at minute 0.
    EXPECT_EQ(state.CurveView.ScrollPosition, 0);
}

// The same at midnight: the old day is saved, the new day's file that cannot
// be read is left alone and nothing is recorded, and the day after that is
// recorded again.
TEST_F(RecorderTest, ANewDaysFileThatCannotBeReadWaitsForTheNextDay) {
    // A folder under the day file's name makes that file impossible to read.
    ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(DayFile(6))));
    ArmAt(At(5, 23, 59, 58));
    TickAt(At(5, 23, 59, 59));

    const RecordTickResult midnight = TickAt(At(6, 0, 0, 0));
    EXPECT_TRUE(midnight.DayChanged);
    EXPECT_EQ(midnight.Save, DaySave::Saved);
    EXPECT_EQ(midnight.Load, RecordFileLoad::Failed);
    EXPECT_FALSE(midnight.LoadError.empty());
    EXPECT_FALSE(midnight.Sampled);
    // The failed load disarms recording, so the rest of day 6 takes no samples and no saves.
    EXPECT_FALSE(state.RecordArmed);
    EXPECT_EQ(FileRecord(5)->Presence[Slot(23, 59, 59)], 1);

    EXPECT_FALSE(TickAt(At(6, 0, 0, 1)).Sampled);
    EXPECT_EQ(TickAt(At(6, 0, 10, 0)).Save, DaySave::NotAttempted);
    EXPECT_TRUE(std::filesystem::is_directory(DayFile(6)));

    // The next day change arms again: day 7's file is missing, which counts as a fresh start.
    const RecordTickResult nextDay = TickAt(At(7, 0, 0, 3));
    EXPECT_TRUE(nextDay.DayChanged);
    EXPECT_EQ(nextDay.Load, RecordFileLoad::Missing);
    EXPECT_TRUE(nextDay.Sampled);
    EXPECT_TRUE(state.RecordArmed);
    EXPECT_EQ(state.RecordFileName, DayFile(7));
    EXPECT_EQ(DisarmRecording(state), DaySave::Saved);
    // Entry 3 is 00:00:03, the second of the day-7 tick.
    EXPECT_EQ(FileRecord(7)->Presence[3], 1);
    EXPECT_TRUE(std::filesystem::is_directory(DayFile(6)));
}

} // namespace
} // namespace vx30
