#include "gateway/DayFileWriter.h"
#include "history/RecordFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace vx30::gateway {
namespace {

std::unique_ptr<CurveRecord> RecordWith(uint8_t presence) {
    auto record = std::make_unique<CurveRecord>();
    record->Presence[100] = presence;
    record->ByteChannel[2][100] = static_cast<uint8_t>(presence + 1);
    return record;
}

TEST(DayFileWriter, SavesReachTheDiskInOrderAndReportEachOne) {
    support::TempFolder folder;
    const std::string path = folder.File("day.rec");
    DayFileWriter writer;
    DayFileWriter::Files first(writer, 0);
    DayFileWriter::Files second(writer, 1);
    std::string error = "old";
    for (uint8_t i = 1; i <= 6; ++i) {
        EXPECT_TRUE((i % 2 != 0 ? first : second).Save(path, *RecordWith(i), &error));
        EXPECT_EQ(error, "");
    }
    writer.Flush();
    const std::vector<DayFileWritten> written = writer.TakeWritten();
    ASSERT_EQ(written.size(), 6u);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_TRUE(written[i].Ok) << written[i].Error;
        EXPECT_EQ(written[i].Owner, i % 2);
        EXPECT_EQ(written[i].Path, path);
    }
    EXPECT_TRUE(writer.TakeWritten().empty());
    CurveRecord onDisk;
    EXPECT_EQ(LoadRecordFile(path, onDisk), RecordFileLoad::Whole);
    EXPECT_EQ(onDisk.Presence[100], 6) << "the last save wins";
    EXPECT_EQ(writer.Saves(), 6);
}

// A reload right after a save (a link that restarts) must find the samples
// just saved, whether or not the thread has written them yet.
TEST(DayFileWriter, ALoadGivesTheLastSaveOfItsPathEvenBeforeItIsWritten) {
    support::TempFolder folder;
    const std::string path = folder.File("day.rec");
    ASSERT_TRUE(SaveRecordFile(path, *RecordWith(1)));
    DayFileWriter writer;
    DayFileWriter::Files files(writer, 0);
    for (uint8_t i = 2; i < 40; ++i) {
        files.Save(path, *RecordWith(i), nullptr);
        CurveRecord loaded;
        std::string reason = "old";
        EXPECT_EQ(files.Load(path, loaded, &reason), RecordFileLoad::Whole);
        EXPECT_EQ(loaded.Presence[100], i);
        EXPECT_EQ(loaded.ByteChannel[2][100], i + 1);
        EXPECT_EQ(reason, "");
    }
    writer.Flush();
    CurveRecord loaded;
    EXPECT_EQ(files.Load(folder.File("other.rec"), loaded, nullptr), RecordFileLoad::Missing);
}

TEST(DayFileWriter, AFailedSaveIsReportedAndItsRecordStaysForLoads) {
    support::TempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("folder.rec").c_str(), 0700), 0);
    const std::string path = folder.File("folder.rec"); // a folder: cannot be replaced
    DayFileWriter writer;
    DayFileWriter::Files files(writer, 3);
    EXPECT_TRUE(files.Save(path, *RecordWith(9), nullptr)) << "taken on";
    writer.Flush();
    const std::vector<DayFileWritten> written = writer.TakeWritten();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(written[0].Ok);
    EXPECT_EQ(written[0].Owner, 3u);
    EXPECT_NE(written[0].Error.find("not a regular file"), std::string::npos) << written[0].Error;
    CurveRecord loaded;
    EXPECT_EQ(files.Load(path, loaded, nullptr), RecordFileLoad::Whole);
    EXPECT_EQ(loaded.Presence[100], 9) << "the samples that could not be written are not lost";
}

TEST(DayFileWriter, EndingWritesWhatIsWaiting) {
    support::TempFolder folder;
    {
        DayFileWriter writer;
        DayFileWriter::Files files(writer, 0);
        for (int i = 0; i < 8; ++i) {
            files.Save(folder.File("day" + std::to_string(i) + ".rec"), *RecordWith(7), nullptr);
        }
    }
    for (int i = 0; i < 8; ++i) {
        CurveRecord loaded;
        EXPECT_EQ(LoadRecordFile(folder.File("day" + std::to_string(i) + ".rec"), loaded),
                  RecordFileLoad::Whole)
            << i;
        EXPECT_EQ(loaded.Presence[100], 7);
    }
}

} // namespace
} // namespace vx30::gateway
