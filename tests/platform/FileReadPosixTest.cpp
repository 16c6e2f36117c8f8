// Reading files against what only POSIX systems have: FIFOs, devices,
// symbolic links, /proc, permission bits.

#include "platform/FileRead.h"

#include "support/ChildRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {
namespace {

class FileReadPosixTest : public ::testing::Test {
protected:
    support::TempFolder folder;
};

const char* StatusName(FileReadStatus status) {
    switch (status) {
    case FileReadStatus::Ok:
        return "Ok";
    case FileReadStatus::Missing:
        return "Missing";
    case FileReadStatus::Failed:
        return "Failed";
    }
    return "?";
}

// Each read runs in a child process with a deadline and a memory cap, so a
// FIFO that blocks or a device that never ends fails the case instead of
// the whole run.
TEST_F(FileReadPosixTest, OnlyARegularFileUpToTheCapIsRead) {
    constexpr size_t Cap = 1000;
    folder.Write("text", "[S]\nk=1\n");
    folder.Write("empty", "");
    folder.Write("at-cap", std::string(Cap, 'x'));
    folder.Write("over-cap", std::string(Cap + 1, 'x'));
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.File("zero").c_str()), 0);
    ASSERT_EQ(::symlink("text", folder.File("to-text").c_str()), 0);
    ASSERT_EQ(::symlink("fifo", folder.File("to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("gone", folder.File("dangling").c_str()), 0);

    const struct {
        std::string Path;
        FileReadStatus Status;
        const char* Content; // Ok: the content; otherwise a part of the error
    } cases[] = {
        {folder.File("text"), FileReadStatus::Ok, "[S]\nk=1\n"},
        {folder.File("empty"), FileReadStatus::Ok, ""},
        {folder.File("to-text"), FileReadStatus::Ok, "[S]\nk=1\n"},
        {folder.File("none"), FileReadStatus::Missing, "No such file"},
        {folder.File("none/deeper"), FileReadStatus::Missing, "No such file"},
        {folder.File("over-cap"), FileReadStatus::Failed, "larger than 1000 bytes"},
        {folder.File("fifo"), FileReadStatus::Failed, "not a regular file (a FIFO)"},
        {folder.File("to-fifo"), FileReadStatus::Failed, "not a regular file (a FIFO)"},
        {folder.File("folder"), FileReadStatus::Failed, "not a regular file (a folder)"},
        {folder.File("zero"), FileReadStatus::Failed, "not a regular file (a device)"},
        {"/dev/null", FileReadStatus::Failed, "not a regular file (a device)"},
        {folder.File("dangling"), FileReadStatus::Failed, "a symbolic link to a missing file"},
        {folder.File("text/below"), FileReadStatus::Failed, "Not a directory"},
    };
    for (const auto& c : cases) {
        const support::ChildRun run = support::RunInChild([&]() -> std::string {
            std::string content = "stale";
            const FileReadResult read = ReadWholeFile(c.Path, Cap, content);
            if (read.Status != c.Status) {
                return std::string("status ") + StatusName(read.Status) + " (" + read.Error + ")";
            }
            if (c.Status == FileReadStatus::Ok) {
                return content == c.Content && read.Error.empty() ? "" : "content " + content;
            }
            if (!content.empty()) {
                return "content left: " + content;
            }
            return read.Error.find(c.Content) != std::string::npos ? "" : "error " + read.Error;
        });
        EXPECT_TRUE(run.Passed) << c.Path << ": " << run.Message;
    }
    std::string content;
    const FileReadResult atCap = ReadWholeFile(folder.File("at-cap"), Cap, content);
    EXPECT_EQ(atCap.Status, FileReadStatus::Ok) << atCap.Error;
    EXPECT_EQ(content.size(), Cap);
}

// Files of the system that give a size of 0 yet hold text are read whole.
TEST_F(FileReadPosixTest, AFileLongerThanItsStatedSizeIsReadToItsEnd) {
    std::string content;
    const FileReadResult read = ReadWholeFile("/proc/self/status", TextFileSizeCap, content);
    ASSERT_EQ(read.Status, FileReadStatus::Ok) << read.Error;
    EXPECT_EQ(content.rfind("Name:", 0), 0u) << content.substr(0, 40);
    EXPECT_EQ(content.back(), '\n');

    const FileReadResult capped = ReadWholeFile("/proc/self/status", 16, content);
    EXPECT_EQ(capped.Status, FileReadStatus::Failed);
    EXPECT_EQ(capped.Error, "larger than 16 bytes");
    EXPECT_TRUE(content.empty());
}

TEST_F(FileReadPosixTest, TheStartOfALongerFileIsReadAndAShorterOneWhole) {
    folder.Write("long", "0123456789");
    folder.Write("short", "0123");
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    char bytes[6] = {};
    size_t length = 99;
    ASSERT_EQ(ReadFileStart(folder.File("long"), bytes, sizeof bytes, length).Status,
              FileReadStatus::Ok);
    EXPECT_EQ(std::string(bytes, length), "012345");
    ASSERT_EQ(ReadFileStart(folder.File("short"), bytes, sizeof bytes, length).Status,
              FileReadStatus::Ok);
    EXPECT_EQ(std::string(bytes, length), "0123");

    const support::ChildRun fifo = support::RunInChild([&]() -> std::string {
        const FileReadResult read = ReadFileStart(folder.File("fifo"), bytes, sizeof bytes, length);
        return read.Status == FileReadStatus::Failed && length == 0 ? "" : "read " + read.Error;
    });
    EXPECT_TRUE(fifo.Passed) << fifo.Message;
    EXPECT_EQ(ReadFileStart(folder.File("none"), bytes, sizeof bytes, length).Status,
              FileReadStatus::Missing);
}

TEST_F(FileReadPosixTest, AFileWithoutReadPermissionGivesTheSystemsReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    folder.Write("secret", "x");
    ASSERT_EQ(::chmod(folder.File("secret").c_str(), 0200), 0);
    std::string content;
    const FileReadResult read = ReadWholeFile(folder.File("secret"), 100, content);
    EXPECT_EQ(read.Status, FileReadStatus::Failed);
    EXPECT_EQ(read.Error, "Permission denied");
}

} // namespace
} // namespace vx30
