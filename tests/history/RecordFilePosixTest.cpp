// Day files against what only POSIX systems have: a file-size limit (a full
// disk), FIFOs, /dev/zero, symbolic links.

#include "history/RecordFile.h"

#include "history/DayFile.h"
#include "support/ChildRun.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/RecordFileFixture.h"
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

class RecordFilePosixTest : public RecordFileFixture {};

// Each way a save can fail must leave the previous good file as it was.
TEST_F(RecordFilePosixTest, FailedSaveLeavesThePreviousFileIntact) {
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

// A link planted where an older save kept its temporary file is neither
// written through nor in the way.
TEST_F(RecordFilePosixTest, SaveNeverWritesThroughALeftoverTemporaryName) {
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
TEST_F(RecordFilePosixTest, LoadReadsOnlyARegularFile) {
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
TEST_F(RecordFilePosixTest, SaveReplacesOnlyARegularFileAndWritesThroughALink) {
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
