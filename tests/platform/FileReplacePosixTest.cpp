// Replacing files against what only POSIX systems have: FIFOs, devices,
// sockets, symbolic links, permission bits and owners.

#include "platform/FileReplace.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vx30 {
namespace {

class FileReplacePosixTest : public ::testing::Test {
protected:
    bool Replace(const std::string& path, const std::string& bytes, std::string& error) {
        const FileReplaceResult result = ReplaceFile(path, bytes.data(), bytes.size());
        error = result.Error;
        return result.Ok;
    }

    mode_t Kind(const std::string& path) const {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
    }

    mode_t Permissions(const std::string& path) const {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    // Nothing named like a temporary file is left in the folder.
    bool NoTemporaryIn(const std::string& subfolder) const {
        const std::vector<std::string> names = ListOf(subfolder);
        return std::none_of(names.begin(), names.end(), [](const std::string& name) {
            return name.find(".tmp") != std::string::npos;
        });
    }

    std::vector<std::string> ListOf(const std::string& subfolder) const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(subfolder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                names.push_back(entry->d_name);
            }
            ::closedir(dir);
        }
        return names;
    }

    void MakeSocket(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    support::TempFolder folder;
};

// Every kind of thing a target name can lead to. Refusals happen before
// anything is written, which is what makes the /dev/null case safe to run.
TEST_F(FileReplacePosixTest, OnlyARegularFileIsReplacedOrANewOneMade) {
    const std::string f = folder.Path() + "/";
    ASSERT_EQ(::mkdir((f + "elsewhere").c_str(), 0755), 0);
    folder.Write("plain", "old");
    ASSERT_EQ(::chmod((f + "plain").c_str(), 0640), 0);
    folder.Write("elsewhere/kept", "old");
    ASSERT_EQ(::chmod((f + "elsewhere/kept").c_str(), 0604), 0);
    ASSERT_EQ(::symlink("elsewhere/kept", (f + "link").c_str()), 0);
    ASSERT_EQ(::symlink("link", (f + "link-to-link").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (f + "to-null").c_str()), 0);
    ASSERT_EQ(::mkfifo((f + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("fifo", (f + "to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("elsewhere/gone", (f + "dangling").c_str()), 0);
    ASSERT_EQ(::mkdir((f + "folder").c_str(), 0755), 0);
    folder.Write("folder/inside", "kept");
    ASSERT_EQ(::symlink("folder", (f + "to-folder").c_str()), 0);
    MakeSocket(f + "socket");

    const struct {
        std::string Path;
        const char* Error;   // nullptr: replaced
        std::string Written; // the file that holds the new bytes afterwards
        mode_t Permissions;  // of that file, or of the refused thing's target
        mode_t KindAfter;    // of Path itself afterwards (lstat)
    } cases[] = {
        {f + "plain", nullptr, f + "plain", 0640, S_IFREG},
        {f + "new", nullptr, f + "new", 0644, S_IFREG},
        {f + "link", nullptr, f + "elsewhere/kept", 0604, S_IFLNK},
        {f + "link-to-link", nullptr, f + "elsewhere/kept", 0604, S_IFLNK},
        {f + "to-null", "not a regular file (a device)", "", 0, S_IFLNK},
        {"/dev/null", "not a regular file (a device)", "", 0, S_IFCHR},
        {f + "fifo", "not a regular file (a FIFO)", "", 0, S_IFIFO},
        {f + "to-fifo", "not a regular file (a FIFO)", "", 0, S_IFLNK},
        {f + "dangling", "a symbolic link to a missing file", "", 0, S_IFLNK},
        {f + "folder", "not a regular file (a folder)", "", 0, S_IFDIR},
        {f + "to-folder", "not a regular file (a folder)", "", 0, S_IFLNK},
        {f + "socket", "not a regular file (a socket)", "", 0, S_IFSOCK},
        {f + "missing/new", "No such file", "", 0, 0},
    };
    const mode_t mask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const FileReplaceResult check = CheckReplaceable(c.Path);
        std::string error;
        const bool ok = Replace(c.Path, "new bytes", error);
        EXPECT_EQ(check.Ok, ok) << "the check before a long transfer agrees";
        EXPECT_EQ(Kind(c.Path), c.KindAfter);
        if (c.Error == nullptr) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(folder.Read(c.Written.substr(f.size())), "new bytes");
            EXPECT_EQ(Permissions(c.Written), c.Permissions);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
            EXPECT_NE(check.Error.find(c.Error), std::string::npos) << check.Error;
        }
    }
    ::umask(mask);
    EXPECT_EQ(folder.Read("folder/inside"), "kept");
    EXPECT_EQ(Kind(f + "elsewhere/gone"), 0u) << "a dangling link makes no file";
    EXPECT_TRUE(NoTemporaryIn(folder.Path()));
    EXPECT_TRUE(NoTemporaryIn(f + "elsewhere"));
}

// Replacing keeps the target's identity as far as the user sees it: the link
// still names the same file, now with the new content, and nothing but the
// target changed.
TEST_F(FileReplacePosixTest, ALinkIntoAnotherFolderIsReplacedThere) {
    support::TempFolder other;
    other.Write("day.rec", std::string(100, 'a'));
    const std::string link = folder.File("day.rec");
    ASSERT_EQ(::symlink(other.File("day.rec").c_str(), link.c_str()), 0);
    std::string error;
    ASSERT_TRUE(Replace(link, std::string(50, 'b'), error)) << error;
    EXPECT_EQ(other.Read("day.rec"), std::string(50, 'b'));
    EXPECT_EQ(other.Names(), std::vector<std::string>{"day.rec"});
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"day.rec"});
    char target[512] = {};
    ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), other.File("day.rec"));
}

// A plain write could not touch these, so neither may a rename: one that
// cannot be read may hold what nobody has seen, one that cannot be written
// was made so on purpose.
TEST_F(FileReplacePosixTest, AFileThisUserCannotReadOrWriteIsLeftAsItIs) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may read and write any file";
    }
    for (const mode_t mode : {0200, 0400, 0000}) {
        SCOPED_TRACE(mode);
        folder.Write("f", "old");
        ASSERT_EQ(::chmod(folder.File("f").c_str(), mode), 0);
        std::string error;
        EXPECT_FALSE(Replace(folder.File("f"), "new", error));
        EXPECT_EQ(error, "Permission denied");
        ASSERT_EQ(::chmod(folder.File("f").c_str(), 0600), 0);
        EXPECT_EQ(folder.Read("f"), "old");
    }
}

TEST_F(FileReplacePosixTest, ATemporaryNameAlreadyTakenIsSkippedNotWrittenThrough) {
    folder.Write("victim", "untouched");
    const std::string path = folder.File("f");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string taken =
            path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        ASSERT_EQ(::symlink(folder.File("victim").c_str(), taken.c_str()), 0);
    }
    std::string error;
    ASSERT_TRUE(Replace(path, "new", error)) << error;
    EXPECT_EQ(folder.Read("f"), "new");
    EXPECT_EQ(folder.Read("victim"), "untouched");
}

} // namespace
} // namespace vx30
