// Several processes that record into one history, on real files: the
// desktop program, vx30ctl log and vx30ctl params write may all start at
// the same moment on a history that is not there yet.

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vx30::eventstest {
namespace {

// Exit statuses of a writer child.
constexpr int WriterRecorded = 0;
constexpr int WriterNotOpened = 10;
constexpr int WriterNotWritten = 11;

// Each writer waits until the start is closed, so that all open together.
int RunWriter(const std::string& path, int start, int number) {
    char go = 0;
    while (::read(start, &go, 1) < 0) {
    }
    EventStore store;
    const StoreOpenResult opened = store.Open(path);
    if (opened.Outcome != StoreOpenOutcome::Opened) {
        std::fprintf(stderr, "writer %d: %s\n", number, opened.Error.c_str());
        return WriterNotOpened;
    }
    const AppendResult written = store.Append(Note("writer " + std::to_string(number)));
    if (written.Outcome != AppendOutcome::Written) {
        std::fprintf(stderr, "writer %d: %s\n", number, written.Error.c_str());
        return WriterNotWritten;
    }
    return WriterRecorded;
}

TEST(StoreWriters, WritersStartingTogetherOnANewHistoryAllRecord) {
    constexpr int Runs = 40;
    constexpr int Writers = 3;
    int failedRuns = 0;
    for (int run = 0; run < Runs; ++run) {
        support::TempFolder folder;
        const std::string path = folder.File(EventStoreFileName);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int n = 0; n < Writers; ++n) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                ::_exit(RunWriter(path, start[0], n));
            }
            ASSERT_GT(child, 0);
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]); // all go
        bool allRecorded = true;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), WriterRecorded) << "run " << run;
            allRecorded = allRecorded && WEXITSTATUS(status) == WriterRecorded;
        }
        EventStore store;
        ASSERT_EQ(store.Open(path).Outcome, StoreOpenOutcome::Opened);
        EXPECT_EQ(AllEvents(store).size(), static_cast<size_t>(Writers)) << "run " << run;
        failedRuns += allRecorded ? 0 : 1;
    }
    EXPECT_EQ(failedRuns, 0) << "of " << Runs << " runs";
}

} // namespace
} // namespace vx30::eventstest
