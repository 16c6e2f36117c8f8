#include "platform/FileReplace.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vx30 {
namespace {

class FileReplaceTest : public ::testing::Test {
protected:
    FileReplaceResult Replace(const std::string& name, const std::string& bytes) const {
        return ReplaceFile(folder.File(name), bytes.data(), bytes.size());
    }

    support::TempFolder folder;
};

TEST_F(FileReplaceTest, ANewFileIsMadeAndAnOldOneReplacedWholeWithNothingLeftBeside) {
    FileReplaceResult result = Replace("day.rec", "first");
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_TRUE(result.Error.empty());
    EXPECT_EQ(folder.Read("day.rec"), "first");

    folder.Write("long.rec", std::string(5000, 'o'));
    result = Replace("long.rec", "short\r\n");
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(folder.Read("long.rec"), "short\r\n"); // bytes as given, and no longer
    result = Replace("long.rec", "");
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(folder.Read("long.rec"), "");

    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"day.rec", "long.rec"}));
}

TEST_F(FileReplaceTest, ContentMadeInPiecesGoesInWholeOrNotAtAll) {
    folder.Write("kept.csv", "old");
    struct Case {
        const char* name;
        int piecesBeforeTheEnd; // pieces written before the maker is done
        bool gives;             // what the maker says at the end
        std::string content;    // kept.csv afterwards
    } cases[] = {
        {"whole", 3, true, "piece piece piece "},
        {"nothing", 0, true, ""},
        {"given up at once", 0, false, "old"},
        {"given up midway", 2, false, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("kept.csv", "old");
        const FileReplaceResult result =
            ReplaceFileWith(folder.File("kept.csv"), [&](const FileContentWriter& write) {
                for (int i = 0; i < c.piecesBeforeTheEnd; ++i) {
                    EXPECT_TRUE(write("piece ", 6));
                }
                return c.gives;
            });
        EXPECT_EQ(result.Ok, c.gives) << result.Error;
        EXPECT_TRUE(result.Error.empty()) << "a maker that gives up says why itself";
        EXPECT_EQ(folder.Read("kept.csv"), c.content);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.csv"}) << "nothing left beside";
    }

    // A target refused before anything is made: the maker is never asked.
    bool asked = false;
    const FileReplaceResult refused =
        ReplaceFileWith(folder.File("no-such-folder/x.csv"), [&](const FileContentWriter&) {
            asked = true;
            return true;
        });
    EXPECT_FALSE(refused.Ok);
    EXPECT_FALSE(refused.Error.empty());
    EXPECT_FALSE(asked);
}

TEST_F(FileReplaceTest, WhatCannotTakeTheFileIsRefusedAndLeftAsItIs) {
    const std::filesystem::path folderPath = std::filesystem::u8path(folder.File("folder"));
    ASSERT_TRUE(std::filesystem::create_directory(folderPath));
    const struct {
        std::string Name;
        const char* Why; // a part of the reason, or nullptr for the system's own
    } cases[] = {
        {"folder", "not a regular file (a folder)"},
        {"missing/day.rec", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = c.Name.empty() ? std::string() : folder.File(c.Name);
        const FileReplaceResult check = CheckReplaceable(path);
        const FileReplaceResult result = ReplaceFile(path, "x", 1);
        EXPECT_FALSE(check.Ok);
        EXPECT_FALSE(result.Ok);
        EXPECT_FALSE(result.Error.empty());
        EXPECT_EQ(check.Error, result.Error);
        if (c.Why != nullptr) {
            EXPECT_NE(result.Error.find(c.Why), std::string::npos) << result.Error;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));
    EXPECT_TRUE(std::filesystem::is_empty(folderPath));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"folder"});
}

TEST_F(FileReplaceTest, ANameOutsideAsciiIsWrittenUnderThatName) {
    const std::string name = "20240601-\xC3\xA4\xE6\x97\xA5.rec"; // ä, 日
    const FileReplaceResult result = Replace(name, "day");
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
    EXPECT_EQ(folder.Read(name), "day");
}

} // namespace
} // namespace vx30
