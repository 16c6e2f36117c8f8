#include "platform/IniFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    support::TempFolder folder;
};

TEST_F(IniFileTest, MissingFileReadsDefaults) {
    const IniFile file(folder.File("VX-30 Setting.ini"));
    std::string content = "junk";
    EXPECT_EQ(file.ReadContent(content), IniReadStatus::Missing);
    EXPECT_EQ(content, "");
    EXPECT_EQ(file.ReadString("VX-30 Setting", "Language Select", "dflt"), "dflt");
}

TEST_F(IniFileTest, FirstWriteCreatesTheFile) {
    const IniFile file(folder.File("VX-30 Setting.ini"));
    const IniWriteResult written = file.WriteString("VX-30 Setting", "Language Select", "0");
    EXPECT_TRUE(written.Ok) << written.Error;
    EXPECT_TRUE(written.Error.empty());
    EXPECT_EQ(folder.Read("VX-30 Setting.ini"), "[VX-30 Setting]\nLanguage Select=0\n");
    EXPECT_EQ(file.ReadString("vx-30 setting", "language select", ""), "0");
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
    const IniFile file(folder.File("lang.ini"));
    folder.Write("lang.ini", "[0]\nExit->Caption=Exit\n");
    EXPECT_EQ(file.ReadString("0", "Exit->Caption", "?"), "Exit");
    folder.Write("lang.ini", "[0]\nExit->Caption=Quit\n");
    EXPECT_EQ(file.ReadString("0", "Exit->Caption", "?"), "Quit");
}

TEST_F(IniFileTest, WriteKeepsTheRestAndThePermissions) {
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

TEST_F(IniFileTest, GarbageFileIsReadAndKeptByteForByte) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i) {
        garbage += static_cast<char>((i * 7919) % 256);
    }
    folder.Write("g.ini", garbage);
    const IniFile file(folder.File("g.ini"));
    EXPECT_EQ(file.ReadString("VX-30 Setting", "Language Select", "d"), "d");
    ASSERT_TRUE(file.WriteString("VX-30 Setting", "Language Select", "0").Ok);
    const std::string after = folder.Read("g.ini");
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(file.ReadString("VX-30 Setting", "Language Select", "d"), "0");
}

TEST_F(IniFileTest, UnreadableFileIsNotOverwritten) {
    // A folder in the file's place stands for any file that exists but
    // cannot be read: writing would lose whatever it holds.
    ASSERT_EQ(::mkdir(folder.File("s.ini").c_str(), 0755), 0);
    const IniFile file(folder.File("s.ini"));
    std::string content;
    EXPECT_EQ(file.ReadContent(content), IniReadStatus::Failed);
    EXPECT_EQ(file.ReadString("S", "k", "d"), "d");

    const IniWriteResult written = file.WriteString("S", "k", "v");
    EXPECT_FALSE(written.Ok);
    EXPECT_NE(written.Error.find("cannot read"), std::string::npos) << written.Error;
    struct stat info {};
    ASSERT_EQ(::stat(folder.File("s.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails) {
    const IniFile file(folder.File("no such folder/s.ini"));
    const IniWriteResult written = file.WriteString("S", "k", "v");
    EXPECT_FALSE(written.Ok);
    EXPECT_FALSE(written.Error.empty());
}

TEST_F(IniFileTest, RefusedTextsLeaveTheFileAlone) {
    folder.Write("s.ini", "[S]\nk=1\n");
    const IniFile file(folder.File("s.ini"));
    const IniWriteResult written = file.WriteString("S", "k", "1\n[Injected]\nx=y");
    EXPECT_FALSE(written.Ok);
    EXPECT_FALSE(written.Error.empty());
    EXPECT_EQ(folder.Read("s.ini"), "[S]\nk=1\n");
}

// Holds the file-size limit low for one scope, so that writing the new
// file fails part way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string original = "[VX-30 Setting]\nLanguage Select=2\n" + std::string(100, ';');
    folder.Write("s.ini", original);
    const IniFile file(folder.File("s.ini"));
    IniWriteResult written;
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Ok());
        written = file.WriteString("VX-30 Setting", "Language Select", "1");
    }
    EXPECT_FALSE(written.Ok);
    EXPECT_NE(written.Error.find("cannot write"), std::string::npos) << written.Error;
    EXPECT_EQ(folder.Read("s.ini"), original);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"s.ini"}) << "temporary file left behind";
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    folder.Write("s.ini", "[S]\nk=1\n");
    ASSERT_EQ(::chmod(folder.File("s.ini").c_str(), 0444), 0);
    const IniFile file(folder.File("s.ini"));
    EXPECT_FALSE(file.WriteString("S", "k", "2").Ok);
    EXPECT_EQ(folder.Read("s.ini"), "[S]\nk=1\n");
}

} // namespace
} // namespace vx30
