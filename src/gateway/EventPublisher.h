#pragma once

#include "gateway/EventFeed.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace vx30::gateway {

// Takes events from the feed to the broker in order, each once: at most
// MaxInFlight published and not yet acknowledged by the broker (QoS 1);
// the feed's position moves on only over events the broker has taken, in
// order. When the connection is lost, what was in flight is sent again
// from the feed after the reconnect (a broker that took an event but
// whose acknowledgement was lost then sees it twice: the id in the payload
// tells a reader so).
class EventPublisher {
public:
    // The message id of a QoS 1 publish, or nothing when it could not go.
    using Publish = std::function<std::optional<int>(const FeedEvent&)>;

    explicit EventPublisher(EventFeed& feed, size_t maxInFlight = 16);

    // While connected: publishes what the feed holds beyond what is in
    // flight, up to the limit, stopping at the first that cannot go.
    void Pump(const Publish& publish);

    // The broker acknowledged this message id.
    void Delivered(int messageId);

    // The connection is gone: nothing is in flight any more.
    void ConnectionLost();

    size_t InFlight() const { return inFlight_.size(); }

private:
    struct Sent {
        int64_t Id;
        int MessageId;
        bool Acknowledged;
    };
    EventFeed& feed_;
    size_t maxInFlight_;
    std::deque<Sent> inFlight_; // in publishing order
    std::optional<int64_t> lastSent_;
};

} // namespace vx30::gateway
