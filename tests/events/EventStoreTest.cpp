// The event store on real SQLite files in a temporary folder: what goes in
// comes out, queries, open codes and the outbox across reopening.

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

namespace vx30::eventstest {
namespace {

std::vector<Event> OneOfEveryKind() {
    ParameterChange taken{1, 5, 7, true, true, 7};
    ParameterChange refused{13, 8000, 5000, false, false, 0};
    TroubleCodeFields counted = CodeFields(100, 1, 3);
    counted.PreviousOccurrences = 2;
    return {
        TroubleCodeEvent(EventKind::CodeAppeared, At(Base + 1), "VX3024060017",
                         CodeFields(110, 0, 1)),
        TroubleCodeEvent(EventKind::CodeCleared, At(Base + 2, -300), "VX3024060017",
                         CodeFields(524287, 31, 255)),
        TroubleCodeEvent(EventKind::CodeCountChanged, At(Base + 3), "VX3024060017", counted),
        LinkUpEvent(At(Base + 4), "VX3024060017", "2.10"),
        LinkDownEvent(At(Base + 5), "VX3024060017", "the controller stopped answering"),
        ParameterWriteEvent(At(Base + 6), "VX3024060017", {taken, refused}, ActionOutcome::Failed),
        PictureEvent(EventKind::PictureUpload, At(Base + 7), "VX3024060017", 160,
                     ActionOutcome::Succeeded),
        PictureEvent(EventKind::PictureDownload, At(Base + 8), "VX3024060017", 37,
                     ActionOutcome::Failed),
        PictureEvent(EventKind::PictureDefault, At(Base + 9), "VX3024060017", 0,
                     ActionOutcome::Succeeded),
        ProgramEvent(EventKind::ProgramStart, At(Base + 10, 330), "0.1"),
        ProgramEvent(EventKind::ProgramStop, At(Base + 11)),
        // Bytes a controller may send in its bar code, and a quote.
        ProgramEvent(EventKind::GatewayStart, At(Base + 12), "broker \"a\" \xff\x01"),
        LinkUpEvent(At(Base + 13), "B\xe4r\x01", "2.1\""),
        ProgramEvent(EventKind::GatewayStop, At(Base + 14)),
    };
}

TEST(EventStore, EveryKindComesBackAsWrittenInItsOrder) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    std::vector<Event> written = OneOfEveryKind();
    {
        EventStore store;
        ASSERT_EQ(store.Open(path).Outcome, StoreOpenOutcome::Opened);
        for (size_t i = 0; i < written.size(); ++i) {
            const AppendResult result = store.Append(written[i]);
            ASSERT_EQ(result.Outcome, AppendOutcome::Written) << result.Error;
            EXPECT_EQ(result.LastId, static_cast<int64_t>(i + 1));
            written[i].Id = result.LastId;
        }
    }
    EventStore store;
    ASSERT_EQ(store.Open(path).Outcome, StoreOpenOutcome::Opened);
    const std::vector<Event> read = AllEvents(store);
    ASSERT_EQ(read.size(), written.size());
    // Bytes that are not UTF-8 in a kind's texts come back as U+FFFD: the
    // details are JSON. The bar code has a column of its own and keeps them.
    written[11].Text = "broker \"a\" \xef\xbf\xbd\x01";
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(EventKindName(written[i].Kind));
        EXPECT_EQ(EventJson(read[i]), EventJson(written[i]));
        EXPECT_EQ(read[i].Text, written[i].Text);
        EXPECT_EQ(read[i].BarCode, written[i].BarCode);
    }
    // Every kind is in the list of kinds, with the name the file's own
    // table gives it.
    std::vector<EventKind> kinds;
    for (const Event& event : read) {
        kinds.push_back(event.Kind);
    }
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    EXPECT_TRUE(
        std::equal(kinds.begin(), kinds.end(), AllEventKinds().begin(), AllEventKinds().end()));
}

TEST(EventStore, ManyEventsInOneAppendGoInTogetherInOrder) {
    support::TempFolder folder;
    EventStore store;
    ASSERT_TRUE(store.Open(folder.File(EventStoreFileName)).Recording());
    const AppendResult result = store.Append({Note("a"), Note("b"), Note("c")});
    ASSERT_EQ(result.Outcome, AppendOutcome::Written);
    EXPECT_EQ(result.LastId, 3);
    EXPECT_EQ(Texts(AllEvents(store)), std::vector<std::string>({"a", "b", "c"}));
    EXPECT_EQ(store.Append(std::vector<Event>{}).Outcome, AppendOutcome::Written);
}

struct QueryCase {
    const char* Name;
    EventQuery Query;
    std::vector<std::string> Texts; // in the order given
};

void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.Name;
}

// Events of two controllers over three days, named by their place in the
// sequence.
class EventQueries : public ::testing::TestWithParam<QueryCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(folder.File(EventStoreFileName)).Recording());
        const auto code = [](EventKind kind, int64_t t, const char* bar, uint32_t spn,
                             uint8_t fmi) {
            return TroubleCodeEvent(kind, At(t), bar, CodeFields(spn, fmi, 1));
        };
        std::vector<Event> events = {
            code(EventKind::CodeAppeared, Base + 1000, "A", 110, 0),
            LinkUpEvent(At(Base + 2000), "B", "2.10"),
            code(EventKind::CodeAppeared, Base + Day + 5, "B", 110, 1),
            code(EventKind::CodeCleared, Base + Day + 6, "A", 110, 0),
            LinkDownEvent(At(Base + Day + 7), "A", "x"),
            code(EventKind::CodeCountChanged, Base + 2 * Day, "A", 100, 1),
            // Written last but earlier in time: a clock put back.
            ProgramEvent(EventKind::ProgramStop, At(Base + 500)),
        };
        ASSERT_EQ(store.Append(events).Outcome, AppendOutcome::Written);
    }

    static std::string Label(const Event& event) {
        static const char* const labels[] = {"a1", "up", "b1", "a2", "down", "a3", "stop"};
        return labels[event.Id - 1];
    }

    support::TempFolder folder;
    EventStore store;
};

EventQuery Query(std::function<void(EventQuery&)> set) {
    EventQuery query;
    set(query);
    return query;
}

TEST_P(EventQueries, ChooseAndOrder) {
    std::vector<Event> events;
    const StoreStatus status = store.Query(GetParam().Query, events);
    ASSERT_TRUE(status.Ok) << status.Error;
    std::vector<std::string> labels;
    for (const Event& event : events) {
        labels.push_back(Label(event));
    }
    EXPECT_EQ(labels, GetParam().Texts);
}

INSTANTIATE_TEST_SUITE_P(
    Store, EventQueries,
    ::testing::Values(
        QueryCase{
            "everythingNewestFirst", EventQuery{}, {"a3", "down", "a2", "b1", "up", "a1", "stop"}},
        QueryCase{"oldestFirst",
                  Query([](EventQuery& q) { q.NewestFirst = false; }),
                  {"stop", "a1", "up", "b1", "a2", "down", "a3"}},
        QueryCase{"oneDay",
                  Query([](EventQuery& q) {
                      q.SinceUtcMilliseconds = Base + Day;
                      q.UntilUtcMilliseconds = Base + 2 * Day;
                  }),
                  {"down", "a2", "b1"}},
        QueryCase{"sinceIsInUntilIsNot",
                  Query([](EventQuery& q) {
                      q.SinceUtcMilliseconds = Base + 1000;
                      q.UntilUtcMilliseconds = Base + 2000;
                  }),
                  {"a1"}},
        QueryCase{"kinds",
                  Query([](EventQuery& q) {
                      q.Kinds = {EventKind::CodeAppeared, EventKind::LinkUp};
                  }),
                  {"b1", "up", "a1"}},
        QueryCase{
            "barCode", Query([](EventQuery& q) { q.BarCode = "A"; }), {"a3", "down", "a2", "a1"}},
        QueryCase{"spn", Query([](EventQuery& q) { q.Spn = 110; }), {"a2", "b1", "a1"}},
        QueryCase{"spnAndFmi",
                  Query([](EventQuery& q) {
                      q.Spn = 110;
                      q.Fmi = 1;
                  }),
                  {"b1"}},
        QueryCase{"limit",
                  Query([](EventQuery& q) {
                      q.BarCode = "A";
                      q.Limit = 2;
                  }),
                  {"a3", "down"}},
        QueryCase{"nothingMatches", Query([](EventQuery& q) { q.BarCode = "C"; }), {}}),
    [](const ::testing::TestParamInfo<QueryCase>& param) { return param.param.Name; });

TEST(EventStore, OpenCodesOfEachControllerSurviveAReopen) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    OpenCode coolant{110, 0, 0x04, 1, 900};
    OpenCode oil{100, 1, 0x10, 2, 950};
    {
        EventStore store;
        ASSERT_TRUE(store.Open(path).Recording());
        std::vector<OpenCode> none = {coolant};
        ASSERT_TRUE(store.OpenCodes("A", none).Ok);
        EXPECT_TRUE(none.empty()); // a controller never read

        const Event appeared =
            TroubleCodeEvent(EventKind::CodeAppeared, At(Base), "A", FieldsOf(coolant));
        ASSERT_EQ(store.RecordTroubleCodeRead("A", {appeared}, {oil, coolant}).Outcome,
                  AppendOutcome::Written);
        ASSERT_EQ(store.RecordTroubleCodeRead("B", {}, {oil}).Outcome, AppendOutcome::Written);
        // A later read replaces the earlier one of the same controller.
        ASSERT_EQ(store.RecordTroubleCodeRead("B", {}, {coolant}).Outcome, AppendOutcome::Written);
    }
    EventStore store;
    ASSERT_TRUE(store.Open(path).Recording());
    std::vector<OpenCode> a;
    std::vector<OpenCode> b;
    ASSERT_TRUE(store.OpenCodes("A", a).Ok);
    ASSERT_TRUE(store.OpenCodes("B", b).Ok);
    EXPECT_EQ(a, std::vector<OpenCode>({oil, coolant})); // sorted by SPN
    EXPECT_EQ(b, std::vector<OpenCode>({coolant}));
    EXPECT_EQ(AllEvents(store).size(), 1u);
}

TEST(EventStore, TheOutboxResumesAfterAReopenWithEachEventOnce) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    std::vector<std::string> published;
    const auto publish = [&](EventStore& store, int32_t batch, bool acknowledge) {
        std::vector<Event> events;
        const StoreStatus status = store.EventsForConsumer("mqtt", batch, events);
        EXPECT_TRUE(status.Ok) << status.Error;
        for (const Event& event : events) {
            published.push_back(event.Text);
        }
        if (acknowledge && !events.empty()) {
            EXPECT_TRUE(store.AcknowledgeEvents("mqtt", events.back().Id).Ok);
        }
        return events.size();
    };
    {
        EventStore store;
        ASSERT_TRUE(store.Open(path).Recording());
        for (const char* text : {"1", "2", "3", "4", "5"}) {
            store.Append(Note(text));
        }
        EXPECT_EQ(publish(store, 2, true), 2u);
        // Read but not acknowledged: the broker went away before it took them.
        EXPECT_EQ(publish(store, 2, false), 2u);
        published.resize(2);
        // Written while the consumer could not publish.
        store.Append(Note("6"));
    }
    {
        EventStore store;
        ASSERT_TRUE(store.Open(path).Recording());
        int64_t position = 0;
        ASSERT_TRUE(store.ConsumerPosition("mqtt", position).Ok);
        EXPECT_EQ(position, 2);
        while (publish(store, 3, true) > 0) {
        }
        store.Append(Note("7"));
    }
    EventStore store;
    ASSERT_TRUE(store.Open(path).Recording());
    while (publish(store, 3, true) > 0) {
    }
    EXPECT_EQ(published, std::vector<std::string>({"1", "2", "3", "4", "5", "6", "7"}));

    // Another consumer has its own position, from the start.
    std::vector<Event> other;
    ASSERT_TRUE(store.EventsForConsumer("archive", 100, other).Ok);
    EXPECT_EQ(other.size(), 7u);
}

TEST(EventStore, APositionNeverGoesBackNorPastTheNewestEvent) {
    support::TempFolder folder;
    EventStore store;
    ASSERT_TRUE(store.Open(folder.File(EventStoreFileName)).Recording());
    store.Append({Note("1"), Note("2"), Note("3")});
    int64_t position = -1;
    ASSERT_TRUE(store.ConsumerPosition("mqtt", position).Ok);
    EXPECT_EQ(position, 0);

    EXPECT_TRUE(store.AcknowledgeEvents("mqtt", 2).Ok);
    EXPECT_TRUE(store.AcknowledgeEvents("mqtt", 1).Ok);
    store.ConsumerPosition("mqtt", position);
    EXPECT_EQ(position, 2);
    // An id not written yet would skip the event that gets it.
    EXPECT_TRUE(store.AcknowledgeEvents("mqtt", 99).Ok);
    store.ConsumerPosition("mqtt", position);
    EXPECT_EQ(position, 3);
    store.Append(Note("4"));
    std::vector<Event> events;
    store.EventsForConsumer("mqtt", 10, events);
    EXPECT_EQ(Texts(events), std::vector<std::string>({"4"}));

    // A consumer that wants no history starts at the newest event, once.
    ASSERT_TRUE(store.StartConsumerAtEnd("live").Ok);
    store.ConsumerPosition("live", position);
    EXPECT_EQ(position, 4);
    store.Append(Note("5"));
    ASSERT_TRUE(store.StartConsumerAtEnd("live").Ok);
    store.EventsForConsumer("live", 10, events);
    EXPECT_EQ(Texts(events), std::vector<std::string>({"5"}));
}

TEST(EventStore, AClosedStoreRecordsNothingAndSaysSo) {
    EventStore store;
    EXPECT_FALSE(store.Recording());
    const AppendResult result = store.Append(Note("x"));
    EXPECT_EQ(result.Outcome, AppendOutcome::NotRecording);
    std::vector<Event> events;
    EXPECT_FALSE(store.Query(EventQuery{}, events).Ok);
}

TEST(EventStore, AFolderThatCannotHoldTheStoreIsSaidClearlyAndTriedAgain) {
    support::TempFolder folder;
    EventStore store;
    const StoreOpenResult result =
        store.Open(folder.File("missing/" + std::string(EventStoreFileName)));
    EXPECT_EQ(result.Outcome, StoreOpenOutcome::Waiting);
    EXPECT_NE(result.Error.find("missing/vx30-events.sqlite"), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find("tried again"), std::string::npos) << result.Error;
    EXPECT_TRUE(store.Recording());
}

} // namespace
} // namespace vx30::eventstest
