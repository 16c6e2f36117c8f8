// Looking at, moving and removing files by UTF-8 name, as the event store
// sets a damaged database aside. Non-ASCII names: Windows takes them only
// through its UTF-16 calls.

#include "platform/Paths.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace vx30 {
namespace {

TEST(Paths, MoveAndRemoveKeepTheBytesUnderEachName) {
    const struct {
        const char* What;
        const char* From;
        const char* To;
    } cases[] = {
        {"plain names", "events.sqlite", "events.sqlite.damaged-20261216-231500"},
        {"accents and CJK", "St\xc3\xb6rung-\xe8\xa8\x98\xe9\x8c\xb2.sqlite",
         "St\xc3\xb6rung-\xe8\xa8\x98\xe9\x8c\xb2.sqlite.damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        support::TempFolder folder;
        folder.Write(c.From, "SQLite format 3");
        EXPECT_TRUE(PathExists(folder.File(c.From)));
        EXPECT_FALSE(PathExists(folder.File(c.To)));

        ASSERT_TRUE(MovePath(folder.File(c.From), folder.File(c.To))) << errno;
        EXPECT_FALSE(PathExists(folder.File(c.From)));
        EXPECT_TRUE(PathExists(folder.File(c.To)));
        EXPECT_EQ(folder.Read(c.To), "SQLite format 3");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{c.To}) << "one file, by its UTF-8 name";

        ASSERT_TRUE(RemoveFile(folder.File(c.To))) << errno;
        EXPECT_FALSE(PathExists(folder.File(c.To)));
        EXPECT_TRUE(folder.Names().empty());
    }
}

TEST(Paths, MissingFilesAreNeitherMovedNorRemoved) {
    support::TempFolder folder;
    errno = 0;
    EXPECT_FALSE(MovePath(folder.File("absent"), folder.File("elsewhere")));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_FALSE(RemoveFile(folder.File("absent")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(Paths, AFolderExistsToo) {
    support::TempFolder folder;
    EXPECT_TRUE(PathExists(folder.Path()));
    EXPECT_FALSE(PathExists(folder.File("nothing/below")));
}

} // namespace
} // namespace vx30
