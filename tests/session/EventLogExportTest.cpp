// The Event Log's CSV export read page by page: the whole filtered history
// in order, a Cancel or a store that cannot be read leaving the file as it
// was.

#include "support/TempFolder.h"

#include "events/EventStore.h"
#include "session/EventLogExport.h"
#include "session/EventLogRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vx30 {
namespace {

// 2026-12-16 00:00 UTC.
constexpr int64_t Base = 1797379200000;

class EventLogExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(folder.File("history.sqlite")).Recording());
        std::vector<Event> events;
        for (int i = 0; i < 25; ++i) {
            // Threes share a millisecond, so that pages end inside one.
            const EventTime time{Base + i / 3, 60};
            events.push_back(i % 2 == 0 ? LinkUpEvent(time, "VX1", "V" + std::to_string(i))
                                        : LinkDownEvent(time, "VX1", "gone " + std::to_string(i)));
        }
        ASSERT_EQ(store.Append(std::move(events)).Outcome, AppendOutcome::Written);
    }

    // The CSV of the whole query read at once, as the export must equal.
    std::string AllAtOnce(const EventQuery& query) {
        std::vector<Event> events;
        EXPECT_TRUE(store.Query(query, events).Ok);
        std::vector<EventLogRow> rows;
        for (const Event& event : events) {
            rows.push_back(EventLogRowOf(event, itemTexts, 0));
        }
        return EventLogCsv(rows);
    }

    support::TempFolder folder;
    EventStore store;
    ItemTextGrid itemTexts;
};

TEST_F(EventLogExport, PageByPageWritesWhatOneReadingWould) {
    struct Case {
        const char* name;
        std::optional<EventKind> kind;
        int64_t pageSize;
        std::vector<int64_t> progress;
    } cases[] = {
        {"pages of 10", std::nullopt, 10, {10, 20, 25}},
        {"pages of 5, ending on a page", std::nullopt, 5, {5, 10, 15, 20, 25, 25}},
        {"one kind, pages of 4", EventKind::LinkDown, 4, {4, 8, 12, 12}},
        {"one page", std::nullopt, 1000, {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLogFilter filter;
        filter.Kind = c.kind;
        const EventQuery query = EventLogQuery(filter);
        std::vector<int64_t> progress;
        const EventLogExportResult result = ExportEventLogCsv(
            store, query, itemTexts, 0, folder.File("out.csv"),
            [&](int64_t written) {
                progress.push_back(written);
                return true;
            },
            c.pageSize);
        EXPECT_TRUE(result.Ok) << result.WriteError << result.ReadError;
        EXPECT_EQ(result.Written, c.progress.back());
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(folder.Read("out.csv"), AllAtOnce(query));
    }
}

TEST_F(EventLogExport, ACancelOrAStoreThatCannotBeReadLeavesTheFileAsItWas) {
    folder.Write("out.csv", "old");
    int calls = 0;
    EventLogExportResult result = ExportEventLogCsv(
        store, EventQuery{}, itemTexts, 0, folder.File("out.csv"),
        [&](int64_t) { return ++calls < 2; }, 10);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(calls, 2) << "no page is read after the Cancel";
    EXPECT_EQ(folder.Read("out.csv"), "old");

    store.Close();
    result = ExportEventLogCsv(store, EventQuery{}, itemTexts, 0, folder.File("out.csv"),
                               [](int64_t) { return true; });
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_FALSE(result.ReadError.empty());
    EXPECT_EQ(folder.Read("out.csv"), "old");
    std::vector<std::string> others;
    for (const std::string& name : folder.Names()) {
        if (name.rfind("history.sqlite", 0) != 0) {
            others.push_back(name);
        }
    }
    EXPECT_EQ(others, std::vector<std::string>{"out.csv"}) << "no temporary file is left";
}

} // namespace
} // namespace vx30
