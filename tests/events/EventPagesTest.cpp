// Reading a long history without holding it: events handed over one at a
// time, counted, and read page by page from where the last page ended.

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vx30::eventstest {
namespace {

// Events that share milliseconds in threes, so that a page boundary falls
// inside a millisecond; every third is a link-down.
std::vector<Event> Crowded(int count) {
    std::vector<Event> events;
    for (int i = 0; i < count; ++i) {
        const EventTime time = At(Base + i / 3);
        events.push_back(i % 3 == 2 ? LinkDownEvent(time, "VX1", std::to_string(i))
                                    : Note(std::to_string(i), Base + i / 3));
    }
    return events;
}

std::vector<int64_t> Ids(const std::vector<Event>& events) {
    std::vector<int64_t> ids;
    for (const Event& event : events) {
        ids.push_back(event.Id);
    }
    return ids;
}

class EventPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(folder.File("history.sqlite")).Recording());
        ASSERT_EQ(store.Append(Crowded(100)).Outcome, AppendOutcome::Written);
    }

    // Every event of query, read pageSize at a time from where the page
    // before ended.
    std::vector<Event> ByPages(EventQuery query, int64_t pageSize, int& pages) {
        std::vector<Event> all;
        query.Limit = pageSize;
        pages = 0;
        for (;;) {
            std::vector<Event> page;
            const StoreStatus status = store.Query(query, page);
            EXPECT_TRUE(status.Ok) << status.Error;
            ++pages;
            all.insert(all.end(), page.begin(), page.end());
            if (!status.Ok || page.size() < static_cast<size_t>(pageSize) || pages > 1000) {
                return all;
            }
            query.After = EventPosition{page.back().Time.UtcMilliseconds, page.back().Id};
        }
    }

    support::TempFolder folder;
    EventStore store;
};

TEST_F(EventPages, PagesFromWhereTheLastEndedGiveEveryEventOnceInOrder) {
    struct Case {
        const char* name;
        bool newestFirst;
        std::optional<EventKind> kind;
        int64_t pageSize;
    } cases[] = {
        {"newest first, 7 a page", true, std::nullopt, 7},
        {"oldest first, 7 a page", false, std::nullopt, 7},
        {"newest first, 1 a page", true, std::nullopt, 1},
        {"one kind, newest first, 4 a page", true, EventKind::LinkDown, 4},
        {"one kind, oldest first, 5 a page", false, EventKind::LinkDown, 5},
        {"one page holds all", true, std::nullopt, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventQuery query;
        query.NewestFirst = c.newestFirst;
        if (c.kind) {
            query.Kinds.push_back(*c.kind);
        }
        std::vector<Event> whole;
        ASSERT_TRUE(store.Query(query, whole).Ok);
        int pages = 0;
        const std::vector<Event> paged = ByPages(query, c.pageSize, pages);
        EXPECT_EQ(Ids(paged), Ids(whole));
        EXPECT_EQ(pages, static_cast<int>(whole.size() / c.pageSize) + 1);
    }
}

TEST_F(EventPages, EachEventGoesToTheVisitorAsReadAndTheVisitorCanStop) {
    EventQuery query;
    query.NewestFirst = false;
    std::vector<Event> whole;
    ASSERT_TRUE(store.Query(query, whole).Ok);

    std::vector<int64_t> seen;
    StoreStatus status = store.QueryEach(query, [&](const Event& event) {
        seen.push_back(event.Id);
        return true;
    });
    EXPECT_TRUE(status.Ok) << status.Error;
    EXPECT_EQ(seen, Ids(whole));

    seen.clear();
    status = store.QueryEach(query, [&](const Event& event) {
        seen.push_back(event.Id);
        return seen.size() < 10;
    });
    EXPECT_TRUE(status.Ok) << "stopping is no failure: " << status.Error;
    const std::vector<int64_t> ids = Ids(whole);
    EXPECT_EQ(seen, std::vector<int64_t>(ids.begin(), ids.begin() + 10));

    // The store is free again: an append after a stopped reading goes in.
    EXPECT_EQ(store.Append(Note("after")).Outcome, AppendOutcome::Written);
}

TEST_F(EventPages, CountsWhatTheQueryChoosesWhateverItsLimit) {
    struct Case {
        const char* name;
        std::vector<EventKind> kinds;
        std::optional<int64_t> since;
        int64_t limit;
        int64_t count;
    } cases[] = {
        {"all", {}, std::nullopt, 0, 100},
        {"all, limited", {}, std::nullopt, 5, 100},
        {"one kind", {EventKind::LinkDown}, std::nullopt, 0, 33},
        {"since a time", {}, Base + 30, 0, 10},
        {"a kind none has", {EventKind::LinkUp}, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventQuery query;
        query.Kinds = c.kinds;
        query.SinceUtcMilliseconds = c.since;
        query.Limit = c.limit;
        int64_t count = -1;
        const StoreStatus status = store.CountEvents(query, count);
        EXPECT_TRUE(status.Ok) << status.Error;
        EXPECT_EQ(count, c.count);
    }
}

} // namespace
} // namespace vx30::eventstest
