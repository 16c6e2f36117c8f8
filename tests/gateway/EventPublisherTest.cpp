#include "gateway/EventPublisher.h"
#include "MemoryEventFeed.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vx30::gateway {
namespace {

// A broker connection as the publisher sees it: message ids handed out in
// turn, and what was published, by event id.
struct FakeConnection {
    bool Up = true;
    int NextMessageId = 1;
    std::vector<int64_t> Published;
    std::vector<int> MessageIds;

    EventPublisher::Publish AsPublish() {
        return [this](const FeedEvent& event) -> std::optional<int> {
            if (!Up) {
                return std::nullopt;
            }
            Published.push_back(event.Id);
            MessageIds.push_back(NextMessageId);
            return NextMessageId++;
        };
    }
};

void AppendEvents(MemoryEventFeed& feed, int count) {
    for (int i = 0; i < count; ++i) {
        feed.Append("gen-a", "VX1", {{"kind", "link_up"}});
    }
}

TEST(MemoryEventFeed, EventsCarryTheirIdFirstAndGoAwayWhenAcknowledged) {
    MemoryEventFeed feed;
    EXPECT_EQ(feed.Append("gen-a", "VX1", {{"kind", "link_down"}, {"reason", "gone"}}), 1);
    EXPECT_EQ(feed.Append("gen-b", "VX2", {{"kind", "link_up"}}), 2);
    const std::vector<FeedEvent> events = feed.EventsAfter(0, 10);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Payload, R"({"id":1,"kind":"link_down","reason":"gone"})");
    EXPECT_EQ(events[0].Name, "gen-a");
    EXPECT_EQ(events[1].BarCode, "VX2");
    EXPECT_EQ(feed.EventsAfter(1, 10).size(), 1u);
    EXPECT_EQ(feed.EventsAfter(0, 1).size(), 1u);
    feed.Acknowledge(1);
    EXPECT_EQ(feed.Position(), 1);
    feed.Acknowledge(0);
    EXPECT_EQ(feed.Position(), 1) << "the position never goes back";
}

TEST(MemoryEventFeed, TheOldestUnacknowledgedGiveWayAndAreCounted) {
    MemoryEventFeed feed(3);
    AppendEvents(feed, 5);
    const std::vector<FeedEvent> events = feed.EventsAfter(feed.Position(), 10);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Id, 3);
    EXPECT_EQ(feed.Dropped(), 2);
    EXPECT_EQ(feed.Position(), 2);
}

TEST(EventPublisher, AtMostTheWindowIsInFlightAndThePositionFollowsAcknowledgementsInOrder) {
    MemoryEventFeed feed;
    AppendEvents(feed, 10);
    EventPublisher publisher(feed, 4);
    FakeConnection connection;
    publisher.Pump(connection.AsPublish());
    EXPECT_EQ(connection.Published, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(publisher.InFlight(), 4u);
    publisher.Pump(connection.AsPublish());
    EXPECT_EQ(connection.Published.size(), 4u) << "the window is full";

    // Acknowledgements out of order: the position waits for the gap.
    publisher.Delivered(connection.MessageIds[1]);
    EXPECT_EQ(feed.Position(), 0);
    publisher.Delivered(connection.MessageIds[0]);
    EXPECT_EQ(feed.Position(), 2);
    EXPECT_EQ(publisher.InFlight(), 2u);
    publisher.Delivered(999); // not ours
    EXPECT_EQ(feed.Position(), 2);

    publisher.Pump(connection.AsPublish());
    EXPECT_EQ(connection.Published, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
}

// What was in flight when the connection went is published again, from the
// feed's position, after the reconnect; what was acknowledged is not.
TEST(EventPublisher, ALostConnectionSendsTheUnacknowledgedAgainInOrder) {
    MemoryEventFeed feed;
    AppendEvents(feed, 5);
    EventPublisher publisher(feed, 3);
    FakeConnection connection;
    publisher.Pump(connection.AsPublish());
    publisher.Delivered(connection.MessageIds[0]);
    publisher.ConnectionLost();
    EXPECT_EQ(publisher.InFlight(), 0u);

    connection.Up = false;
    AppendEvents(feed, 2); // while the broker is away
    publisher.Pump(connection.AsPublish());
    EXPECT_EQ(connection.Published, (std::vector<int64_t>{1, 2, 3}));

    connection.Up = true;
    connection.NextMessageId = 1; // a new connection counts anew
    publisher.Pump(connection.AsPublish());
    EXPECT_EQ(connection.Published, (std::vector<int64_t>{1, 2, 3, 2, 3, 4}));
    for (size_t i = 3; i < connection.MessageIds.size(); ++i) {
        publisher.Delivered(connection.MessageIds[i]);
    }
    EXPECT_EQ(feed.Position(), 4);
    publisher.Pump(connection.AsPublish());
    EXPECT_EQ(connection.Published, (std::vector<int64_t>{1, 2, 3, 2, 3, 4, 5, 6, 7}));
}

TEST(EventPublisher, APublishThatFailsStopsThePumpWithoutSkipping) {
    MemoryEventFeed feed;
    AppendEvents(feed, 3);
    EventPublisher publisher(feed, 8);
    int calls = 0;
    publisher.Pump([&](const FeedEvent& event) -> std::optional<int> {
        ++calls;
        return event.Id == 2 ? std::nullopt : std::optional<int>(static_cast<int>(event.Id));
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(publisher.InFlight(), 1u);
    std::vector<int64_t> next;
    publisher.Pump([&](const FeedEvent& event) -> std::optional<int> {
        next.push_back(event.Id);
        return static_cast<int>(event.Id) + 100;
    });
    EXPECT_EQ(next, (std::vector<int64_t>{2, 3}));
}

// An event the broker will never take (larger than it takes, or answered
// with a refusal) is passed over in its place, named once, and holds back
// none of the events after it.
TEST(EventPublisher, ARefusedEventIsPassedOverInItsPlaceAndNamedOnce) {
    MemoryEventFeed feed;
    AppendEvents(feed, 4);
    EventPublisher publisher(feed, 8);
    std::vector<int64_t> sent;
    publisher.Pump([&](const FeedEvent& event) -> EventPublisher::Handed {
        if (event.Id == 2) {
            EventPublisher::Handed tooLarge;
            tooLarge.Refused = true;
            tooLarge.Why = "larger than the broker takes";
            tooLarge.Bytes = 5000;
            return tooLarge;
        }
        sent.push_back(event.Id);
        return std::optional<int>(static_cast<int>(event.Id) + 100);
    });
    EXPECT_EQ(sent, (std::vector<int64_t>{1, 3, 4}));
    EXPECT_EQ(feed.Position(), 0);
    publisher.Delivered(101);
    EXPECT_EQ(feed.Position(), 2) << "over the refused event, in its place";
    publisher.Refused(103, "Packet too large");
    publisher.Delivered(104);
    EXPECT_EQ(feed.Position(), 4);
    EXPECT_EQ(publisher.InFlight(), 0u);
    const std::vector<EventPublisher::RefusedEvent> refused = publisher.TakeRefused();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].Id, 2);
    EXPECT_EQ(refused[0].Bytes, 5000u);
    EXPECT_EQ(refused[0].Why, "larger than the broker takes");
    EXPECT_EQ(refused[1].Id, 3);
    EXPECT_EQ(refused[1].Why, "Packet too large");
    EXPECT_TRUE(publisher.TakeRefused().empty());
}

} // namespace
} // namespace vx30::gateway
