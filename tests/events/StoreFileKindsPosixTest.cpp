// The event store given something that is not a regular file: a FIFO, a
// device, a folder, a link. Each is refused with the reason, at once, and
// left exactly as it was: never renamed aside, never replaced by a new store.

#include "StoreFixture.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vx30::eventstest {
namespace {

struct KindCase {
    const char* Name;
    // Puts the thing at path (the store's name in folder).
    std::function<void(support::TempFolder& folder, const std::string& path)> Make;
    const char* Reason; // in the error
    bool NeedsRoot = false;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.Name;
}

// What a name stands for, without following a link: its type and, for a
// link, where it leads.
std::string Describe(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    std::string text = std::to_string(info.st_mode & S_IFMT);
    if (S_ISLNK(info.st_mode)) {
        char target[512] = {};
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        text += " -> " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
    }
    return text;
}

// Frees an open that waits on a FIFO for a writer, should one be waiting.
void ReleaseFifos(support::TempFolder& folder) {
    for (const std::string& name : folder.Names()) {
        const int fd = ::open(folder.File(name).c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

class StoreFileKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(StoreFileKind, IsRefusedWithTheReasonAndLeftAsItWas) {
    if (GetParam().NeedsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    GetParam().Make(folder, path);
    std::map<std::string, std::string> before;
    for (const std::string& name : folder.Names()) {
        before[name] = Describe(folder.File(name));
    }

    EventStore store;
    auto opening = std::async(std::launch::async, [&store, &path] { return store.Open(path); });
    if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits on what stands at the path";
        ReleaseFifos(folder);
    }
    const StoreOpenResult result = opening.get();
    EXPECT_EQ(result.Outcome, StoreOpenOutcome::Failed) << result.Error;
    EXPECT_NE(result.Error.find(GetParam().Reason), std::string::npos) << result.Error;
    EXPECT_EQ(store.Append(Note("x")).Outcome, AppendOutcome::NotRecording);
    store.Close();

    std::map<std::string, std::string> after;
    for (const std::string& name : folder.Names()) {
        after[name] = Describe(folder.File(name));
    }
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Things, StoreFileKind,
    ::testing::Values(
        KindCase{"fifo",
                 [](support::TempFolder&, const std::string& path) {
                     ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                 },
                 "not a regular file (a FIFO)"},
        KindCase{"linkToDevZero",
                 [](support::TempFolder&, const std::string& path) {
                     ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
                 },
                 "not a regular file (a device)"},
        KindCase{"linkToDevNull",
                 [](support::TempFolder&, const std::string& path) {
                     ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
                 },
                 "not a regular file (a device)"},
        KindCase{"deviceNode",
                 [](support::TempFolder&, const std::string& path) {
                     // The same device as /dev/zero, made in the test's folder.
                     ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
                 },
                 "not a regular file (a device)", true},
        KindCase{"folder",
                 [](support::TempFolder&, const std::string& path) {
                     ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
                 },
                 "not a regular file (a folder)"},
        KindCase{"linkToNothing",
                 [](support::TempFolder& folder, const std::string& path) {
                     ASSERT_EQ(::symlink(folder.File("gone").c_str(), path.c_str()), 0);
                 },
                 "a symbolic link to a missing file"},
        KindCase{"fifoAsTheLog",
                 [](support::TempFolder&, const std::string& path) {
                     ASSERT_EQ(::mkfifo((path + "-wal").c_str(), 0600), 0);
                 },
                 "-wal: not a regular file (a FIFO)"},
        KindCase{"fifoAsTheSharedMemory",
                 [](support::TempFolder&, const std::string& path) {
                     support::WriteBytes(path, {});
                     ASSERT_EQ(::mkfifo((path + "-shm").c_str(), 0600), 0);
                 },
                 "-shm: not a regular file (a FIFO)"},
        // Damaged, but behind a link someone made: the link is theirs.
        KindCase{"linkToADamagedFile",
                 [](support::TempFolder& folder, const std::string& path) {
                     support::WriteBytes(folder.File("elsewhere"),
                                         std::vector<uint8_t>(4096, 0x5A));
                     ASSERT_EQ(::symlink(folder.File("elsewhere").c_str(), path.c_str()), 0);
                 },
                 "is not a regular file and is left as it is"}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return param.param.Name; });

} // namespace
} // namespace vx30::eventstest
