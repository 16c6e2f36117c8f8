#include "platform/FileRead.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vx30 {
namespace {

class FileReadTest : public ::testing::Test {
protected:
    support::TempFolder folder;
};

TEST_F(FileReadTest, ARegularFileUpToTheCapIsReadWholeAndNothingElse) {
    constexpr size_t Cap = 1000;
    folder.Write("text", "[S]\r\nk=1\r\n");
    folder.Write("empty", "");
    folder.Write("at-cap", std::string(Cap, 'x'));
    folder.Write("over-cap", std::string(Cap + 1, 'x'));
    ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(folder.File("folder"))));

    const struct {
        std::string Path;
        FileReadStatus Status;
        std::string Content; // Ok: the content; Failed: a part of the error
    } cases[] = {
        {folder.File("text"), FileReadStatus::Ok, "[S]\r\nk=1\r\n"},
        {folder.File("empty"), FileReadStatus::Ok, ""},
        {folder.File("at-cap"), FileReadStatus::Ok, std::string(Cap, 'x')},
        {folder.File("over-cap"), FileReadStatus::Failed, "larger than 1000 bytes"},
        {folder.File("folder"), FileReadStatus::Failed, "not a regular file (a folder)"},
        {folder.File("none"), FileReadStatus::Missing, ""},
        {folder.File("none/deeper"), FileReadStatus::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string content = "stale";
        const FileReadResult read = ReadWholeFile(c.Path, Cap, content);
        ASSERT_EQ(read.Status, c.Status) << read.Error;
        if (c.Status == FileReadStatus::Ok) {
            EXPECT_EQ(content, c.Content); // bytes as they are: no line-end translation
            EXPECT_TRUE(read.Error.empty());
            continue;
        }
        EXPECT_TRUE(content.empty());
        EXPECT_FALSE(read.Error.empty());
        EXPECT_NE(read.Error.find(c.Content), std::string::npos) << read.Error;
    }
}

TEST_F(FileReadTest, TheStartOfALongerFileIsReadAndAShorterOneWhole) {
    folder.Write("long", "0123456789");
    folder.Write("short", "0123");
    char bytes[6] = {};
    size_t length = 99;
    ASSERT_EQ(ReadFileStart(folder.File("long"), bytes, sizeof bytes, length).Status,
              FileReadStatus::Ok);
    EXPECT_EQ(std::string(bytes, length), "012345");
    ASSERT_EQ(ReadFileStart(folder.File("short"), bytes, sizeof bytes, length).Status,
              FileReadStatus::Ok);
    EXPECT_EQ(std::string(bytes, length), "0123");
    EXPECT_EQ(ReadFileStart(folder.File("none"), bytes, sizeof bytes, length).Status,
              FileReadStatus::Missing);
    EXPECT_EQ(length, 0u);
}

TEST_F(FileReadTest, ReadAtTakesItsOffsetAndStopsAtTheEnd) {
    folder.Write("f", "abcdefghij");
    RegularFileReader file;
    ASSERT_EQ(file.Open(folder.File("f")).Status, FileReadStatus::Ok);
    EXPECT_EQ(file.Size(), 10u);
    const struct {
        uint64_t Offset;
        size_t Size;
        std::string Expected;
    } cases[] = {{0, 3, "abc"}, {7, 3, "hij"}, {8, 5, "ij"}, {10, 4, ""}, {50, 4, ""}};
    for (const auto& c : cases) {
        char bytes[8] = {};
        size_t got = 99;
        std::string error;
        ASSERT_TRUE(file.ReadAt(c.Offset, bytes, c.Size, got, error)) << error;
        EXPECT_EQ(std::string(bytes, got), c.Expected) << "offset " << c.Offset;
    }
}

// The program's paths are UTF-8 everywhere; on Windows they become UTF-16
// on the way to the system and must name the same file.
TEST_F(FileReadTest, ANameOutsideAsciiIsTheFileOfThatName) {
    const std::string name = "Tagesdatei-\xC3\xA4-\xE6\x97\xA5.rec"; // ä, 日
    folder.Write(name, "day");
    std::string content;
    const FileReadResult read = ReadWholeFile(folder.File(name), 100, content);
    ASSERT_EQ(read.Status, FileReadStatus::Ok) << read.Error;
    EXPECT_EQ(content, "day");
    EXPECT_EQ(ReadWholeFile(folder.File("Tagesdatei-a-x.rec"), 100, content).Status,
              FileReadStatus::Missing);
}

TEST(SizeText, WholeMebibytesOrBytes) {
    EXPECT_EQ(SizeText(TextFileSizeCap), "4 MiB");
    EXPECT_EQ(SizeText(1123200), "1123200 bytes");
    EXPECT_EQ(SizeText(0), "0 bytes");
}

} // namespace
} // namespace vx30
