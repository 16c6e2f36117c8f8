// The gateway's feed over a real event store file: where a consumer
// begins, what it is given while events are in flight, and that its place
// survives the store being closed and opened again (a gateway restart).

#include "gateway/StoreEventFeed.h"
#include "gateway/EventPublisher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

namespace vx30::gateway {
namespace {

Event LinkUp(int second) {
    return LinkUpEvent({1765900000000 + second * 1000, 60}, "VX" + std::to_string(second), "2.10");
}

void AppendLinkUps(EventStore& store, int from, int count) {
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(store.Append(LinkUp(from + i)).Outcome, AppendOutcome::Written);
    }
}

std::vector<int64_t> IdsOf(const std::vector<FeedEvent>& events) {
    std::vector<int64_t> ids;
    for (const FeedEvent& event : events) {
        ids.push_back(event.Id);
    }
    return ids;
}

class StoreEventFeedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.Open(folder.File("events.sqlite")).Recording()); }

    support::TempFolder folder;
    EventStore store;
};

TEST_F(StoreEventFeedTest, ANewConsumerBeginsAfterTheHistoryThatWasThere) {
    AppendLinkUps(store, 1, 3);
    StoreEventFeed feed(store, "gateway");
    std::string error;
    ASSERT_TRUE(feed.Begin(error)) << error;
    EXPECT_EQ(feed.Position(), 3);
    EXPECT_TRUE(feed.EventsAfter(feed.Position(), 10).empty());

    AppendLinkUps(store, 4, 2);
    const std::vector<FeedEvent> events = feed.EventsAfter(feed.Position(), 10);
    ASSERT_EQ(IdsOf(events), (std::vector<int64_t>{4, 5}));
    EXPECT_EQ(events[0].BarCode, "VX4");
    const nlohmann::json payload = nlohmann::json::parse(events[0].Payload);
    EXPECT_EQ(payload.at("id"), 4);
    EXPECT_EQ(payload.at("kind"), "link-up");
    EXPECT_EQ(payload.at("barcode"), "VX4");
}

TEST_F(StoreEventFeedTest, EventsInFlightArePassedOverAndTheCountIsKept) {
    StoreEventFeed feed(store, "gateway");
    std::string error;
    ASSERT_TRUE(feed.Begin(error)) << error;
    AppendLinkUps(store, 1, 10);
    EXPECT_EQ(IdsOf(feed.EventsAfter(0, 3)), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(IdsOf(feed.EventsAfter(3, 3)), (std::vector<int64_t>{4, 5, 6}));
    EXPECT_EQ(IdsOf(feed.EventsAfter(8, 5)), (std::vector<int64_t>{9, 10}));
    feed.Acknowledge(4);
    EXPECT_EQ(feed.Position(), 4);
    EXPECT_EQ(IdsOf(feed.EventsAfter(6, 2)), (std::vector<int64_t>{7, 8}));
    feed.Acknowledge(2);
    EXPECT_EQ(feed.Position(), 4) << "the position never goes back";
}

// The gateway stops with events the broker has not acknowledged: the next
// start sends those, and only those, in order.
TEST_F(StoreEventFeedTest, AfterARestartWhatWasNotAcknowledgedIsSentOnce) {
    std::vector<int64_t> published;
    int nextMessageId = 1;
    std::vector<int> messageIds;
    const EventPublisher::Publish publish = [&](const FeedEvent& event) -> std::optional<int> {
        published.push_back(event.Id);
        messageIds.push_back(nextMessageId);
        return nextMessageId++;
    };
    {
        StoreEventFeed feed(store, "gateway");
        std::string error;
        ASSERT_TRUE(feed.Begin(error)) << error;
        AppendLinkUps(store, 1, 6);
        EventPublisher publisher(feed, 4);
        publisher.Pump(publish);
        publisher.Delivered(messageIds[0]);
        publisher.Delivered(messageIds[2]); // 2 outstanding: 3 waits behind it
        EXPECT_EQ(feed.Position(), 1);
    }
    store.Close();
    EXPECT_EQ(published, (std::vector<int64_t>{1, 2, 3, 4}));

    EventStore reopened;
    ASSERT_TRUE(reopened.Open(folder.File("events.sqlite")).Recording());
    AppendLinkUps(reopened, 7, 1);
    StoreEventFeed feed(reopened, "gateway");
    std::string error;
    ASSERT_TRUE(feed.Begin(error)) << error;
    EXPECT_EQ(feed.Position(), 1) << "a consumer seen before keeps its place";
    EventPublisher publisher(feed, 10);
    published.clear();
    publisher.Pump(publish);
    EXPECT_EQ(published, (std::vector<int64_t>{2, 3, 4, 5, 6, 7}));

    // Another consumer of the same file has its own place.
    StoreEventFeed other(reopened, "mqtt-2");
    ASSERT_TRUE(other.Begin(error)) << error;
    EXPECT_EQ(other.Position(), 7);
}

// Two links to controllers of one bar code (or of none): each event keeps
// the link that recorded it through the file, so that a restart's outbox
// still names it.
TEST(StoreEventFeed, EachEventKeepsTheLinkThatRecordedItAcrossAReopen) {
    support::TempFolder folder;
    const std::string path = folder.File(EventStoreFileName);
    {
        EventStore store;
        ASSERT_TRUE(store.Open(path).Recording());
        StoreEventFeed feed(store, "gateway");
        std::string error;
        ASSERT_TRUE(feed.Begin(error)) << error;
        std::vector<Event> events = {LinkUpEvent({1765900000000, 60}, "SAME", "2.10"),
                                     LinkUpEvent({1765900001000, 60}, "SAME", "2.10"),
                                     LinkUpEvent({1765900002000, 60}, "", "2.10"),
                                     ProgramEvent(EventKind::GatewayStart, {1765900003000, 60})};
        events[0].Controller = "gen-a";
        events[1].Controller = "gen-b";
        events[2].Controller = "gen-c";
        ASSERT_EQ(store.Append(events).Outcome, AppendOutcome::Written);
    }
    EventStore reopened;
    ASSERT_TRUE(reopened.Open(path).Recording());
    StoreEventFeed feed(reopened, "gateway");
    std::string error;
    ASSERT_TRUE(feed.Begin(error)) << error;
    std::vector<std::string> names;
    for (const FeedEvent& event : feed.EventsAfter(0, 10)) {
        names.push_back(event.Name + " " +
                        nlohmann::json::parse(event.Payload).value("controller", "-"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"gen-a gen-a", "gen-b gen-b", "gen-c gen-c", " -"}));
}

} // namespace
} // namespace vx30::gateway
