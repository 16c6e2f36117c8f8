#include "history/RecordFile.h"

#include "history/DayFile.h"
#include "support/ChildRun.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {
namespace {

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        uint8_t* bytes = reinterpret_cast<uint8_t*>(pattern.get());
        for (size_t i = 0; i < CurveRecordSize; ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        std::memset(pattern->Presence, 1, sizeof pattern->Presence);
        std::memset(loaded.get(), 0xEE, sizeof(CurveRecord)); // stale content to be dropped
    }

    std::vector<uint8_t> PatternBytes(size_t n) const {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pattern.get());
        return std::vector<uint8_t>(bytes, bytes + n);
    }

    std::string FilePath(const char* name) const { return temp.Path() + "/" + name; }

    support::TempFolder temp;
    std::unique_ptr<CurveRecord> pattern = std::make_unique<CurveRecord>();
    std::unique_ptr<CurveRecord> loaded = std::make_unique<CurveRecord>();
};

TEST_F(RecordFileTest, SaveWritesExactlyTheRecordAndLoadReadsItBack) {
    const std::string path = FilePath("20120305-AB.rec");
    ASSERT_TRUE(SaveRecordFile(path, *pattern));
    EXPECT_EQ(std::filesystem::file_size(path), CurveRecordSize);
    EXPECT_EQ(support::ReadBytes(path), PatternBytes(CurveRecordSize));
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"20120305-AB.rec"}) << "temporary file left";

    EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Whole);
    EXPECT_EQ(std::memcmp(loaded.get(), pattern.get(), CurveRecordSize), 0);
}

TEST_F(RecordFileTest, SaveReplacesALongerFileWithExactlyOneRecord) {
    const std::string path = FilePath("long.rec");
    std::vector<uint8_t> longer = PatternBytes(CurveRecordSize);
    longer.resize(CurveRecordSize + 5000, 0x77);
    support::WriteBytes(path, longer);

    EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Whole);
    EXPECT_EQ(std::memcmp(loaded.get(), pattern.get(), CurveRecordSize), 0);
    ASSERT_TRUE(SaveRecordFile(path, *loaded));
    EXPECT_EQ(std::filesystem::file_size(path), CurveRecordSize);
}

TEST_F(RecordFileTest, ShortFileKeepsTheWholeSecondsAndEmptiesTheRest) {
    // Ends inside word channel 4 after 1000 whole seconds and half of the next.
    const size_t length = LastWordChannelOffset + 2 * 1000 + 1;
    const std::string path = FilePath("short.rec");
    support::WriteBytes(path, PatternBytes(length));

    EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Short);
    const size_t channels = sizeof pattern->Presence;
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(loaded.get()) + channels,
                          reinterpret_cast<const uint8_t*>(pattern.get()) + channels,
                          LastWordChannelOffset - channels),
              0)
        << "channel data kept";
    EXPECT_EQ(std::memcmp(loaded->Presence, pattern->Presence, 1000), 0);
    EXPECT_EQ(loaded->Presence[999], 1);
    EXPECT_EQ(loaded->Presence[1000], 0) << "a second without all its values is no sample";
    EXPECT_EQ(loaded->Presence[86399], 0);
    EXPECT_EQ(WordChannelValue(*loaded, 3, 999), WordChannelValue(*pattern, 3, 999));
    EXPECT_EQ(loaded->WordChannel[3][2 * 1000 + 1], 0) << "nothing stale past the end";
    EXPECT_EQ(loaded->WordChannel[3][2 * 86399 + 1], 0);
}

TEST_F(RecordFileTest, LengthsThatHoldNoWholeSecond) {
    const size_t lengths[] = {0, 1, 86400, LastWordChannelOffset, LastWordChannelOffset + 1};
    for (const size_t length : lengths) {
        const std::string path = FilePath("cut.rec");
        support::WriteBytes(path, PatternBytes(length));
        std::memset(loaded.get(), 0xEE, sizeof(CurveRecord));
        EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Short) << length;
        size_t present = 0;
        for (uint8_t p : loaded->Presence) {
            present += p != 0;
        }
        EXPECT_EQ(present, 0u) << length;
        EXPECT_EQ(loaded->WordChannel[3][1], 0) << length;
    }
}

TEST_F(RecordFileTest, MissingOrUnreadableFileGivesAnEmptyRecord) {
    const struct {
        std::string path;
        RecordFileLoad result;
    } cases[] = {
        {FilePath("none.rec"), RecordFileLoad::Missing},
        {temp.Path(), RecordFileLoad::Failed}, // a folder opens but cannot be read
        {FilePath("no-folder/x.rec"), RecordFileLoad::Missing},
        {"", RecordFileLoad::Missing},
    };
    for (const auto& c : cases) {
        std::memset(loaded.get(), 0xEE, sizeof(CurveRecord));
        EXPECT_EQ(LoadRecordFile(c.path, *loaded), c.result) << c.path;
        EXPECT_EQ(loaded->Presence[0], 0) << c.path;
        EXPECT_EQ(loaded->WordChannel[3][2 * 86399 + 1], 0) << c.path;
    }
}

// Each way a save can fail must leave the previous good file as it was.
TEST_F(RecordFileTest, FailedSaveLeavesThePreviousFileIntact) {
    const std::string path = FilePath("day.rec");
    ASSERT_TRUE(SaveRecordFile(path, *pattern));
    const std::vector<uint8_t> good = support::ReadBytes(path);

    std::unique_ptr<CurveRecord> other = std::make_unique<CurveRecord>();
    std::memset(other.get(), 0x42, sizeof(CurveRecord));

    // A disk that fills part way through the save; root is held to this too.
    {
        support::FileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Ok());
        std::string error;
        EXPECT_FALSE(SaveRecordFile(path, *other, &error));
        EXPECT_EQ(error, "File too large");
    }
    EXPECT_EQ(support::ReadBytes(path), good);
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"day.rec"}) << "temporary file left";

    // Retried once the obstacle is gone.
    EXPECT_TRUE(SaveRecordFile(path, *other));
    EXPECT_EQ(support::ReadBytes(path)[0], 0x42);
}

TEST_F(RecordFileTest, SaveToAFolderOrAMissingFolderFails) {
    const std::string folder = FilePath("20120305-X.rec");
    std::filesystem::create_directory(folder);
    support::WriteBytes(folder + "/keep", {9});
    EXPECT_FALSE(SaveRecordFile(folder, *pattern));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(support::ReadBytes(folder + "/keep"), std::vector<uint8_t>{9});
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"20120305-X.rec"}) << "nothing made beside it";

    EXPECT_FALSE(SaveRecordFile(FilePath("missing/day.rec"), *pattern));
    EXPECT_FALSE(SaveRecordFile("", *pattern));
}

// A failed save tells why, and the day file's save keeps that reason for the
// front ends.
TEST_F(RecordFileTest, AFailedSaveSaysWhy) {
    const std::string folder = FilePath("20120305-X.rec");
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder, "not a regular file (a folder)"},
        {FilePath("missing/day.rec"), std::strerror(ENOENT)},
        {"", std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_FALSE(SaveRecordFile(c.path, *pattern, &reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;

        RecorderFields recorder;
        recorder.RecordFileName = c.path;
        EXPECT_FALSE(SaveDayFile(recorder));
        EXPECT_EQ(recorder.SaveError, reason);
    }
    RecorderFields recorder;
    recorder.RecordFileName = FilePath("20120306-X.rec");
    recorder.SaveError = "earlier";
    EXPECT_TRUE(SaveDayFile(recorder));
    EXPECT_EQ(recorder.SaveError, "");
}

// A link planted where an older save kept its temporary file is neither
// written through nor in the way.
TEST_F(RecordFileTest, SaveNeverWritesThroughALeftoverTemporaryName) {
    const std::string path = FilePath("day.rec");
    const std::string victim = FilePath("victim");
    support::WriteBytes(victim, {1, 2, 3});
    std::filesystem::create_symlink(victim, path + ".tmp");
    EXPECT_TRUE(SaveRecordFile(path, *pattern));
    EXPECT_EQ(support::ReadBytes(victim), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(support::ReadBytes(path), PatternBytes(CurveRecordSize));
}

// A day file's name that leads to a FIFO must not block the recorder, nor
// one that leads to /dev/zero pass for a recorded day; both are refused
// with the reason. Each load runs in a child process with a deadline.
TEST_F(RecordFileTest, LoadReadsOnlyARegularFile) {
    ASSERT_EQ(::mkfifo(FilePath("fifo.rec").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", FilePath("zero.rec").c_str()), 0);
    ASSERT_EQ(::symlink(FilePath("fifo.rec").c_str(), FilePath("to-fifo.rec").c_str()), 0);
    for (const char* name : {"fifo.rec", "zero.rec", "to-fifo.rec"}) {
        const support::ChildRun run = support::RunInChild([&]() -> std::string {
            std::string reason;
            if (LoadRecordFile(FilePath(name), *loaded, &reason) != RecordFileLoad::Failed) {
                return "loaded";
            }
            if (reason.find("not a regular file") == std::string::npos) {
                return "reason: " + reason;
            }
            return loaded->Presence[0] == 0 ? "" : "stale content kept";
        });
        EXPECT_TRUE(run.Passed) << name << ": " << run.Message;
    }
}

// Saving a day file replaces a regular file or makes a new one; a FIFO in
// its place stays a FIFO, and a link to a day file kept elsewhere stays a
// link while the file it names gets the record.
TEST_F(RecordFileTest, SaveReplacesOnlyARegularFileAndWritesThroughALink) {
    const std::string fifo = FilePath("fifo.rec");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(SaveRecordFile(fifo, *pattern));
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    const std::string kept = FilePath("kept.rec");
    const std::string link = FilePath("link.rec");
    support::WriteBytes(kept, {1, 2, 3});
    ASSERT_EQ(::symlink("kept.rec", link.c_str()), 0);
    EXPECT_TRUE(SaveRecordFile(link, *pattern));
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(support::ReadBytes(kept), PatternBytes(CurveRecordSize));
}

} // namespace
} // namespace vx30
