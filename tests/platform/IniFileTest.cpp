#include "platform/IniFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    const std::filesystem::path path = std::filesystem::u8path(folder.File("s.ini"));
    ASSERT_TRUE(std::filesystem::create_directory(path));
    const IniFile file(folder.File("s.ini"));
    std::string content;
    EXPECT_EQ(file.ReadContent(content), IniReadStatus::Failed);
    EXPECT_EQ(file.ReadString("S", "k", "d"), "d");

    const IniWriteResult written = file.WriteString("S", "k", "v");
    EXPECT_FALSE(written.Ok);
    EXPECT_NE(written.Error.find("cannot read"), std::string::npos) << written.Error;
    EXPECT_TRUE(std::filesystem::is_directory(path));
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

} // namespace
} // namespace vx30
