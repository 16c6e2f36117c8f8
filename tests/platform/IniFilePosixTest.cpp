// The settings file against what only POSIX systems have: permission bits,
// FIFOs, /dev/zero, symbolic links, a file-size limit.

#include "platform/IniFile.h"

#include "support/ChildRun.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {
namespace {

class IniFilePosixTest : public ::testing::Test {
protected:
    support::TempFolder folder;
};

TEST_F(IniFilePosixTest, WriteKeepsTheRestAndThePermissions) {
    const std::string original =
        "\xEF\xBB\xBF; kept\r\n[Other]\r\nx=1\r\n[VX-30 Setting]\r\nLanguage Select=2\r\n";
    folder.Write("s.ini", original);
    ASSERT_EQ(::chmod(folder.File("s.ini").c_str(), 0640), 0);

    const IniFile file(folder.File("s.ini"));
    ASSERT_TRUE(file.WriteString("VX-30 Setting", "Language Select", "1").Ok);
    EXPECT_EQ(folder.Read("s.ini"),
              "\xEF\xBB\xBF; kept\r\n[Other]\r\nx=1\r\n[VX-30 Setting]\r\nLanguage Select=1\r\n");

    struct stat info {};
    ASSERT_EQ(::stat(folder.File("s.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"s.ini"}) << "temporary file left behind";
}

TEST_F(IniFilePosixTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string original = "[VX-30 Setting]\nLanguage Select=2\n" + std::string(100, ';');
    folder.Write("s.ini", original);
    const IniFile file(folder.File("s.ini"));
    IniWriteResult written;
    {
        support::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Ok());
        written = file.WriteString("VX-30 Setting", "Language Select", "1");
    }
    EXPECT_FALSE(written.Ok);
    EXPECT_NE(written.Error.find("cannot write"), std::string::npos) << written.Error;
    EXPECT_EQ(folder.Read("s.ini"), original);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"s.ini"}) << "temporary file left behind";
}

TEST_F(IniFilePosixTest, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    folder.Write("s.ini", "[S]\nk=1\n");
    ASSERT_EQ(::chmod(folder.File("s.ini").c_str(), 0444), 0);
    const IniFile file(folder.File("s.ini"));
    EXPECT_FALSE(file.WriteString("S", "k", "2").Ok);
    EXPECT_EQ(folder.Read("s.ini"), "[S]\nk=1\n");
}

// What a settings or language file's name may point at instead of a small
// text file. Each read is made in a child process with a deadline and a
// memory cap: a FIFO must not block the program and /dev/zero must not fill
// its memory. Writing must leave the thing as it was.
TEST_F(IniFilePosixTest, ReadsAndWritesRefuseWhatIsNotASmallRegularFile) {
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    {
        std::ofstream big(folder.File("big.ini"), std::ios::binary);
        big << "[S]\nk=1\n" << std::string(5 << 20, ';');
    }
    const struct {
        std::string Path;
        const char* Why;
    } cases[] = {
        {folder.File("fifo"), "not a regular file"},
        {folder.File("zero"), "not a regular file"},
        {folder.File("to-fifo"), "not a regular file"},
        {folder.File("big.ini"), "larger than 4 MiB"},
    };
    ASSERT_EQ(::symlink("/dev/zero", folder.File("zero").c_str()), 0);
    ASSERT_EQ(::symlink(folder.File("fifo").c_str(), folder.File("to-fifo").c_str()), 0);
    for (const auto& c : cases) {
        const support::ChildRun run = support::RunInChild([&]() -> std::string {
            const IniFile file(c.Path);
            std::string content = "junk";
            std::string reason;
            if (file.ReadContent(content, reason) != IniReadStatus::Failed) {
                return "read as a settings file";
            }
            if (!content.empty()) {
                return "content left behind";
            }
            if (reason.find(c.Why) == std::string::npos) {
                return "reason: " + reason;
            }
            if (file.ReadString("S", "k", "d") != "d") {
                return "a value was read";
            }
            const IniWriteResult written = file.WriteString("S", "k", "2");
            if (written.Ok || written.Error.find(c.Why) == std::string::npos) {
                return "write: " + written.Error;
            }
            return "";
        });
        EXPECT_TRUE(run.Passed) << c.Path << ": " << run.Message;
    }
    struct stat info {};
    ASSERT_EQ(::stat(folder.File("fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::lstat(folder.File("zero").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(folder.File("big.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 8 + (5 << 20));
}

// A settings file kept elsewhere and linked into the program folder stays
// linked: the new text goes to the file the link names.
TEST_F(IniFilePosixTest, WriteGoesThroughASymbolicLinkToItsFile) {
    ASSERT_EQ(::mkdir(folder.File("elsewhere").c_str(), 0755), 0);
    folder.Write("elsewhere/s.ini", "[S]\nk=1\n");
    ASSERT_EQ(::symlink("elsewhere/s.ini", folder.File("s.ini").c_str()), 0);

    const IniFile file(folder.File("s.ini"));
    const IniWriteResult written = file.WriteString("S", "k", "2");
    ASSERT_TRUE(written.Ok) << written.Error;
    struct stat info {};
    ASSERT_EQ(::lstat(folder.File("s.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(folder.Read("elsewhere/s.ini"), "[S]\nk=2\n");
    EXPECT_EQ(file.ReadString("S", "k", ""), "2");
}

} // namespace
} // namespace vx30
