// The event store when things go wrong: damaged files, files of a newer
// program or of another one, a full disk, and a process killed mid-append.
// All on real files: a stand-in would not show what SQLite does.

#include "StoreFixture.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include "events/StoreFiles.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vx30::eventstest {
namespace {

// Runs sql on the file with SQLite itself, as another program would.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store of n events, closed (its log checkpointed into the file).
void MakeStore(const std::string& path, int n) {
    EventStore store;
    ASSERT_TRUE(store.Open(path).Recording());
    std::vector<Event> events;
    for (int i = 0; i < n; ++i) {
        events.push_back(
            LinkDownEvent(At(Base + i), "VX3024060017",
                          "the controller stopped answering, time " + std::to_string(i)));
    }
    ASSERT_EQ(store.Append(events).Outcome, AppendOutcome::Written);
}

// The new store works: an event goes in and comes out.
void ExpectWorkingStore(EventStore& store) {
    ASSERT_TRUE(store.Recording());
    const AppendResult result = store.Append(Note("after"));
    EXPECT_EQ(result.Outcome, AppendOutcome::Written) << result.Error;
    EXPECT_EQ(Texts(AllEvents(store)), std::vector<std::string>({"after"}));
}

struct DamageCase {
    const char* Name;
    std::function<void(const std::string& path)> Spoil;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.Name;
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsSetAsideWithTheTimeInItsNameAndANewOneBegun) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    GetParam().Spoil(path);
    const std::vector<uint8_t> spoilt = support::ReadBytes(path);

    EventStore store;
    const StoreOpenResult result = store.Open(path);
    ASSERT_EQ(result.Outcome, StoreOpenOutcome::SetAside) << result.Error;
    EXPECT_EQ(result.SetAsidePath.rfind(path + ".damaged-", 0), 0u) << result.SetAsidePath;
    EXPECT_EQ(result.SetAsidePath.size(),
              path.size() + std::string(".damaged-20261216-193012").size());
    EXPECT_NE(result.Error.find(result.SetAsidePath), std::string::npos) << result.Error;
    // Kept as it was, for whoever wants to look into it.
    EXPECT_EQ(support::ReadBytes(result.SetAsidePath), spoilt);
    ExpectWorkingStore(store);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStore,
    ::testing::Values(DamageCase{"garbageBytes",
                                 [](const std::string& path) {
                                     std::vector<uint8_t> garbage(10000);
                                     for (size_t i = 0; i < garbage.size(); ++i) {
                                         garbage[i] = static_cast<uint8_t>(i * 7 + 3);
                                     }
                                     support::WriteBytes(path, garbage);
                                 }},
                      DamageCase{"aTextFile",
                                 [](const std::string& path) {
                                     const std::string text =
                                         "SQLite format 2\nthis is a note, not a store\n";
                                     support::WriteBytes(
                                         path, std::vector<uint8_t>(text.begin(), text.end()));
                                 }},
                      DamageCase{"truncatedToHalf",
                                 [](const std::string& path) {
                                     MakeStore(path, 3000);
                                     ASSERT_EQ(::truncate(path.c_str(), SizeOf(path) / 2), 0);
                                 }},
                      DamageCase{"headerOverwritten",
                                 [](const std::string& path) {
                                     MakeStore(path, 100);
                                     std::vector<uint8_t> bytes = support::ReadBytes(path);
                                     std::memset(bytes.data(), 0x5A, 100);
                                     support::WriteBytes(path, bytes);
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.Name; });

// SQLite takes a log beside a file for that file's own, whatever file it
// came with: the companions go aside with the damaged file.
TEST(DamagedStoreFiles, TheCompanionsGoAsideWithTheFile) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        folder.Write(std::string(EventStoreFileName) + suffix, std::string("was ") + suffix);
    }
    std::string aside;
    std::string error;
    ASSERT_TRUE(SetAsideStoreFiles(path, LocalDateTime{2026, 12, 16, 19, 30, 12}, aside, error))
        << error;
    EXPECT_EQ(aside, path + ".damaged-20261216-193012");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(Exists(path + suffix)) << suffix;
        EXPECT_EQ(
            folder.Read(std::string(EventStoreFileName) + ".damaged-20261216-193012" + suffix),
            std::string("was ") + suffix);
    }

    // A store of the wrong kind with a log beside it: both go.
    support::WriteBytes(path, std::vector<uint8_t>(8192, 0xEE));
    support::WriteBytes(path + "-wal", std::vector<uint8_t>(4096 + 32, 0x11));
    EventStore store;
    const StoreOpenResult result = store.Open(path);
    ASSERT_EQ(result.Outcome, StoreOpenOutcome::SetAside) << result.Error;
    EXPECT_EQ(support::ReadBytes(result.SetAsidePath + "-wal"),
              std::vector<uint8_t>(4096 + 32, 0x11));
    ExpectWorkingStore(store);
}

TEST(DamagedStoreFiles, ASecondStoreSetAsideInTheSameSecondGetsItsOwnName) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    const LocalDateTime now{2026, 12, 16, 19, 30, 12};
    EXPECT_EQ(SetAsideName(path, now), path + ".damaged-20261216-193012");
    folder.Write(std::string(EventStoreFileName) + ".damaged-20261216-193012", "x");
    EXPECT_EQ(SetAsideName(path, now), path + ".damaged-20261216-193012-2");
    // A log left of an earlier one counts as taken too.
    folder.Write(std::string(EventStoreFileName) + ".damaged-20261216-193012-2-wal", "x");
    EXPECT_EQ(SetAsideName(path, now), path + ".damaged-20261216-193012-3");
}

TEST(DamagedStoreFiles, DamageFoundByALaterStatementIsSetAsideToo) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    MakeStore(path, 3000);
    EventStore store;
    ASSERT_EQ(store.Open(path).Outcome, StoreOpenOutcome::Opened);
    // Another hand spoils pages in the middle while the store is open.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> garbage(8 * 4096, 0xA5);
    ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), SizeOf(path) / 2 / 4096 * 4096),
              static_cast<ssize_t>(garbage.size()));
    ::close(fd);

    std::vector<Event> events;
    const StoreStatus status = store.Query(EventQuery{}, events);
    ASSERT_FALSE(status.SetAsidePath.empty()) << status.Error;
    EXPECT_TRUE(status.Ok) << status.Error; // answered from the new store
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Exists(status.SetAsidePath));
    ExpectWorkingStore(store);
}

TEST(EventStoreSchema, AStoreOfANewerProgramIsLeftAloneAndNothingRecorded) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    MakeStore(path, 10);
    Sql(path, "PRAGMA user_version = 7");
    const std::vector<uint8_t> before = support::ReadBytes(path);

    EventStore store;
    const StoreOpenResult result = store.Open(path);
    EXPECT_EQ(result.Outcome, StoreOpenOutcome::NewerSchema);
    EXPECT_FALSE(result.Recording());
    EXPECT_NE(result.Error.find(path + " was written by a newer VX-30 Remote (schema 7; this one "
                                       "knows 1)"),
              std::string::npos)
        << result.Error;
    EXPECT_EQ(store.Append(Note("x")).Outcome, AppendOutcome::NotRecording);
    store.Close();
    EXPECT_EQ(support::ReadBytes(path), before);
}

TEST(EventStoreSchema, AnotherProgramsDatabaseIsLeftAlone) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    Sql(path, "CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('bread')");
    const std::vector<uint8_t> before = support::ReadBytes(path);

    EventStore store;
    const StoreOpenResult result = store.Open(path);
    EXPECT_EQ(result.Outcome, StoreOpenOutcome::NotAStore);
    EXPECT_NE(result.Error.find("another program's database"), std::string::npos);
    store.Close();
    EXPECT_EQ(support::ReadBytes(path), before);
    EXPECT_EQ(folder.Names().size(), 1u); // nothing set aside, nothing made beside it
}

// The file-size limit of the process stands in for a full disk: SQLite's
// writes beyond it fail as they would on one.
TEST(EventStoreFullDisk, EventsWaitInMemoryAndGoInInOrderWhenThereIsRoomAgain) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    EventStore store;
    ASSERT_TRUE(store.Open(path).Recording());
    store.Append(Note("1"));
    OpenCode coolant{110, 0, 0x04, 1, 900};
    {
        support::FileSizeLimit full(
            static_cast<rlim_t>(std::max(SizeOf(path + "-wal"), SizeOf(path))));
        ASSERT_TRUE(full.Ok());
        AppendResult result = store.Append(Note("2"));
        ASSERT_EQ(result.Outcome, AppendOutcome::Queued);
        EXPECT_NE(result.Error.find("cannot write to " + path), std::string::npos) << result.Error;
        EXPECT_EQ(result.Pending, 1u);
        const Event appeared =
            TroubleCodeEvent(EventKind::CodeAppeared, At(Base), "A", FieldsOf(coolant));
        result = store.RecordTroubleCodeRead("A", {appeared}, {coolant});
        EXPECT_EQ(result.Outcome, AppendOutcome::Queued);
        EXPECT_EQ(result.Pending, 2u);
        // The next read is set against the codes still waiting, not the
        // file's: the code is not taken for new a second time.
        std::vector<OpenCode> open;
        ASSERT_TRUE(store.OpenCodes("A", open).Ok);
        EXPECT_EQ(open, std::vector<OpenCode>({coolant}));
        EXPECT_EQ(store.RetryPending().Outcome, AppendOutcome::Queued);
        EXPECT_EQ(store.Append(Note("3")).Pending, 3u);
    }
    const AppendResult result = store.Append(Note("4"));
    ASSERT_EQ(result.Outcome, AppendOutcome::Written) << result.Error;
    EXPECT_EQ(result.Pending, 0u);
    EXPECT_EQ(result.Dropped, 0u);
    EXPECT_EQ(result.LastId, 5);
    const std::vector<Event> events = AllEvents(store);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(Texts(events), std::vector<std::string>({"1", "2", "", "3", "4"}));
    EXPECT_EQ(events[2].Kind, EventKind::CodeAppeared);
    std::vector<OpenCode> open;
    store.Close();
    ASSERT_TRUE(store.Open(path).Recording());
    ASSERT_TRUE(store.OpenCodes("A", open).Ok);
    EXPECT_EQ(open, std::vector<OpenCode>({coolant}));
}

TEST(EventStoreFullDisk, TheWaitIsBoundedAndTheOldestGoFirstButNotTheOpenCodes) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    EventStoreOptions options;
    options.PendingLimit = 3;
    EventStore store(options);
    ASSERT_TRUE(store.Open(path).Recording());
    store.Append(Note("0"));
    OpenCode coolant{110, 0, 0x04, 1, 900};
    {
        support::FileSizeLimit full(
            static_cast<rlim_t>(std::max(SizeOf(path + "-wal"), SizeOf(path))));
        store.RecordTroubleCodeRead("A", {Note("r1"), Note("r2")}, {coolant});
        for (const char* text : {"1", "2", "3"}) {
            store.Append(Note(text));
        }
        EXPECT_EQ(store.Pending(), 3u);
        EXPECT_EQ(store.Dropped(), 2u);
        std::vector<OpenCode> open;
        store.OpenCodes("A", open);
        EXPECT_EQ(open, std::vector<OpenCode>({coolant}));
    }
    const AppendResult result = store.RetryPending();
    ASSERT_EQ(result.Outcome, AppendOutcome::Written) << result.Error;
    EXPECT_EQ(result.Dropped, 2u);
    EXPECT_EQ(Texts(AllEvents(store)), std::vector<std::string>({"0", "1", "2", "3"}));
    std::vector<OpenCode> open;
    store.Close();
    ASSERT_TRUE(store.Open(path).Recording());
    store.OpenCodes("A", open);
    EXPECT_EQ(open, std::vector<OpenCode>({coolant}));
}

TEST(EventStoreFullDisk, AnAcknowledgementWaitsInMemoryToo) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    EventStore store;
    ASSERT_TRUE(store.Open(path).Recording());
    store.Append({Note("1"), Note("2")});
    {
        support::FileSizeLimit full(
            static_cast<rlim_t>(std::max(SizeOf(path + "-wal"), SizeOf(path))));
        EXPECT_FALSE(store.AcknowledgeEvents("mqtt", 1).Ok);
        std::vector<Event> events;
        ASSERT_TRUE(store.EventsForConsumer("mqtt", 10, events).Ok);
        EXPECT_EQ(Texts(events), std::vector<std::string>({"2"})); // not sent twice
    }
    store.Close(); // written on the way out
    ASSERT_TRUE(store.Open(path).Recording());
    int64_t position = 0;
    store.ConsumerPosition("mqtt", position);
    EXPECT_EQ(position, 1);
}

// Something that keeps a history from being opened for a while, and its end.
struct OpenBlocker {
    const char* Name;
    // Starts the trouble for a store at folder/sub/name; returns the path.
    std::function<std::string(support::TempFolder& folder)> Begin;
    std::function<void(support::TempFolder& folder)> End;
};

void PrintTo(const OpenBlocker& c, std::ostream* out) {
    *out << c.Name;
}

class StoreOpenedLater : public ::testing::TestWithParam<OpenBlocker> {};

TEST_P(StoreOpenedLater, EventsWaitAndGoInOnceTheStoreCanBeOpened) {
    support::TempFolder folder;
    const std::string path = GetParam().Begin(folder);
    EventStore store;
    {
        const StoreOpenResult opened = store.Open(path);
        ASSERT_EQ(opened.Outcome, StoreOpenOutcome::Waiting) << opened.Error;
        EXPECT_NE(opened.Error.find("cannot open " + path), std::string::npos) << opened.Error;
        EXPECT_TRUE(store.Recording());
        AppendResult result = store.Append(Note("1"));
        EXPECT_EQ(result.Outcome, AppendOutcome::Queued) << result.Error;
        result = store.Append(Note("2"));
        EXPECT_EQ(result.Pending, 2u);
        EXPECT_EQ(store.RetryPending().Outcome, AppendOutcome::Queued);
    }
    GetParam().End(folder);
    const AppendResult result = store.RetryPending();
    ASSERT_EQ(result.Outcome, AppendOutcome::Written) << result.Error;
    EXPECT_EQ(result.Pending, 0u);
    EXPECT_EQ(store.Append(Note("3")).Outcome, AppendOutcome::Written);
    EXPECT_EQ(Texts(AllEvents(store)), std::vector<std::string>({"1", "2", "3"}));
    EXPECT_EQ(store.Dropped(), 0u);
}

// Held for the whole process while it is in place.
std::unique_ptr<support::FileSizeLimit> FullDisk;

INSTANTIATE_TEST_SUITE_P(
    Causes, StoreOpenedLater,
    ::testing::Values(OpenBlocker{"folderNotThereYet",
                                  [](support::TempFolder& folder) {
                                      return folder.File("later") + "/" + EventStoreFileName;
                                  },
                                  [](support::TempFolder& folder) {
                                      ASSERT_EQ(::mkdir(folder.File("later").c_str(), 0700), 0);
                                  }},
                      OpenBlocker{"diskFullAtStart",
                                  [](support::TempFolder& folder) {
                                      FullDisk = std::make_unique<support::FileSizeLimit>(0);
                                      EXPECT_TRUE(FullDisk->Ok());
                                      return folder.File(EventStoreFileName);
                                  },
                                  [](support::TempFolder&) { FullDisk.reset(); }}),
    [](const ::testing::TestParamInfo<OpenBlocker>& param) { return param.param.Name; });

// Another process's write lock at a normal stop, held for a while or for
// longer than the stop waits.
struct LockAtClose {
    const char* Name;
    int HeldMilliseconds;
    size_t Lost;
};

void PrintTo(const LockAtClose& c, std::ostream* out) {
    *out << c.Name;
}

class StoreClosedWhileLocked : public ::testing::TestWithParam<LockAtClose> {};

TEST_P(StoreClosedWhileLocked, WaitingEventsGetABoundedWaitForTheLock) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    EventStoreOptions options;
    options.CloseWaitMilliseconds = 3000;
    EventStore store(options);
    ASSERT_TRUE(store.Open(path).Recording());
    ASSERT_EQ(store.Append(Note("1")).Outcome, AppendOutcome::Written);

    // Another program's writer, in a connection of its own.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(store.Append(Note("2")).Outcome, AppendOutcome::Queued);
    const int held = GetParam().HeldMilliseconds;
    std::thread release([other, held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(held));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store.Close();
    release.join();
    sqlite3_close(other);

    EXPECT_EQ(store.Dropped(), GetParam().Lost);
    ASSERT_TRUE(store.Open(path).Recording());
    EXPECT_EQ(AllEvents(store).size(), 2 - GetParam().Lost);
}

INSTANTIATE_TEST_SUITE_P(Locks, StoreClosedWhileLocked,
                         ::testing::Values(LockAtClose{"releasedWithinTheWait", 200, 0},
                                           LockAtClose{"heldBeyondTheWait", 4500, 1}),
                         [](const ::testing::TestParamInfo<LockAtClose>& param) {
                             return param.param.Name;
                         });

// A child appends in a loop and reports each event the store said was
// written; it is killed at some moment. Every reported event is in the
// file afterwards, and at most one more (the one being written).
TEST(EventStoreDurability, SigkillLosesAtMostTheEventBeingWritten) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        EventStore store;
        if (!store.Open(path).Recording()) {
            ::_exit(3);
        }
        for (int64_t n = 1;; ++n) {
            const AppendResult result = store.Append(Note(std::to_string(n), Base + n));
            if (result.Outcome != AppendOutcome::Written || result.LastId != n ||
                ::write(report[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
                ::_exit(4);
            }
        }
    }
    ASSERT_GT(child, 0);
    ::close(report[1]);
    int64_t reported = 0;
    int64_t n = 0;
    // Past a checkpoint or two (every 1000 pages) before the kill.
    while (reported < 4000 && ::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
        reported = n;
    }
    ::kill(child, SIGKILL);
    while (::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
        reported = n;
    }
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << WEXITSTATUS(status);
    ASSERT_GE(reported, 4000);

    EventStore store;
    const StoreOpenResult opened = store.Open(path);
    ASSERT_EQ(opened.Outcome, StoreOpenOutcome::Opened) << opened.Error;
    const std::vector<Event> events = AllEvents(store);
    ASSERT_GE(static_cast<int64_t>(events.size()), reported);
    EXPECT_LE(static_cast<int64_t>(events.size()), reported + 1);
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i].Id, static_cast<int64_t>(i + 1));
        ASSERT_EQ(events[i].Text, std::to_string(i + 1));
    }
}

} // namespace
} // namespace vx30::eventstest
