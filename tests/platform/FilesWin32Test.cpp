// Reading, replacing and making folders against what only Windows has:
// device names, share modes, the read-only attribute, backslashes and drive
// letters, UTF-16 names.

#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <windows.h>
#undef ReplaceFile // windows.h's macro for its own call, not vx30::ReplaceFile

namespace vx30 {
namespace {

class FilesWin32Test : public ::testing::Test {
protected:
    std::wstring Wide(const std::string& name) const {
        return std::filesystem::u8path(folder.File(name)).wstring();
    }

    support::TempFolder folder;
};

TEST_F(FilesWin32Test, ADeviceNameIsNeitherReadNorReplaced) {
    for (const std::string name : {"NUL", "nul", "\\\\.\\NUL"}) {
        SCOPED_TRACE(name);
        std::string content = "stale";
        const FileReadResult read = ReadWholeFile(name, 100, content);
        EXPECT_EQ(read.Status, FileReadStatus::Failed);
        EXPECT_EQ(read.Error, "not a regular file (a device)");
        EXPECT_TRUE(content.empty());
        const FileReplaceResult replaced = ReplaceFile(name, "x", 1);
        EXPECT_FALSE(replaced.Ok);
        EXPECT_EQ(replaced.Error, "not a regular file (a device)");
    }
}

// Bytes that are not UTF-8 must not be turned into some other name.
TEST_F(FilesWin32Test, APathThatIsNotUtf8OpensNothing) {
    folder.Write("a", "x");
    const std::string path = folder.File("\xFF");
    std::string content;
    EXPECT_EQ(ReadWholeFile(path, 100, content).Status, FileReadStatus::Failed);
    EXPECT_FALSE(ReplaceFile(path, "y", 1).Ok);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a"});
}

// Another program that holds the file open without sharing (an editor, a
// spreadsheet) makes it unreadable and unreplaceable for the time being;
// the refusal says so, and the file keeps what it held.
TEST_F(FilesWin32Test, AFileHeldOpenWithoutSharingIsRefusedAndKept) {
    folder.Write("day.rec", "old");
    {
        const HANDLE held = CreateFileW(Wide("day.rec").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::string content;
        const FileReadResult read = ReadWholeFile(folder.File("day.rec"), 100, content);
        const FileReplaceResult replaced = ReplaceFile(folder.File("day.rec"), "new", 3);
        CloseHandle(held);
        EXPECT_EQ(read.Status, FileReadStatus::Failed);
        EXPECT_FALSE(read.Error.empty());
        EXPECT_FALSE(replaced.Ok);
        EXPECT_FALSE(replaced.Error.empty());
    }
    EXPECT_EQ(folder.Read("day.rec"), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"day.rec"});
}

// A file that is open elsewhere, even with every sharing allowed (here the
// program's own reader), can only be renamed over on Windows versions with
// POSIX rename semantics; Wine refuses it. Either way the file holds all of
// its old or all of its new bytes and nothing is left beside it.
TEST_F(FilesWin32Test, AReplaceOverAnOpenFileIsWholeOrNotAtAll) {
    folder.Write("day.rec", "old");
    RegularFileReader reader;
    ASSERT_EQ(reader.Open(folder.File("day.rec")).Status, FileReadStatus::Ok);
    const FileReplaceResult replaced = ReplaceFile(folder.File("day.rec"), "new", 3);
    const std::string after = folder.Read("day.rec");
    if (replaced.Ok) {
        EXPECT_EQ(after, "new");
    } else {
        EXPECT_EQ(after, "old");
        EXPECT_NE(replaced.Error.find("cannot rename the new file over it"), std::string::npos)
            << replaced.Error;
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"day.rec"});
}

TEST_F(FilesWin32Test, AReadOnlyFileIsNotReplaced) {
    folder.Write("s.ini", "[S]\nk=1\n");
    ASSERT_TRUE(SetFileAttributesW(Wide("s.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    const FileReplaceResult replaced = ReplaceFile(folder.File("s.ini"), "x", 1);
    EXPECT_FALSE(replaced.Ok);
    EXPECT_EQ(replaced.Error, "a read-only file");
    SetFileAttributesW(Wide("s.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.Read("s.ini"), "[S]\nk=1\n");
}

TEST_F(FilesWin32Test, FoldersAreMadeWithEitherSeparatorFromAnAbsolutePath) {
    const std::string backslashed = folder.Path() + "\\a\\b";
    EXPECT_TRUE(MakeFolders(backslashed));
    EXPECT_TRUE(MakeFolders(folder.Path() + "/a/b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(folder.File("a/b/c"))));
    folder.Write("a/file", "x");
    errno = 0;
    EXPECT_FALSE(MakeFolders(folder.Path() + "\\a\\file"));
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(FileNamesWin32, WhatWindowsKeepsForPathsIsLeftOutOfNames) {
    for (const char c : std::string("<>:\"/\\|?*\x01\x1F")) {
        EXPECT_FALSE(FileNameCanHold(static_cast<unsigned char>(c))) << int(c);
    }
    for (const char c : std::string("A z0-_.,;'!#()[]{}~ \xC3\xA4")) {
        EXPECT_TRUE(FileNameCanHold(static_cast<unsigned char>(c))) << int(c);
    }
}

} // namespace
} // namespace vx30
