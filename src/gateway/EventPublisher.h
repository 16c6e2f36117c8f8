#pragma once

#include "gateway/EventFeed.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // What became of a QoS 1 publish of an event.
    struct Handed {
        Handed() = default;
        // The message id, or nothing when it could not go (yet).
        Handed(std::optional<int> messageId) : MessageId(messageId) {} // NOLINT: as it reads
        std::optional<int> MessageId;
        // It never will: the broker does not take a message this large.
        bool Refused = false;
        std::string Why;  // when refused
        size_t Bytes = 0; // as published; 0: the feed's payload
    };
    using Publish = std::function<Handed(const FeedEvent&)>;

    // An event the broker would not take, for the gateway to say once.
    struct RefusedEvent {
        int64_t Id = 0;
        size_t Bytes = 0;
        std::string Why;
    };

    explicit EventPublisher(EventFeed& feed, size_t maxInFlight = 16);

    // While connected: publishes what the feed holds beyond what is in
    // flight, up to the limit, stopping at the first that cannot go.
    void Pump(const Publish& publish);

    // The broker acknowledged this message id.
    void Delivered(int messageId);
    // The broker answered this message id that it will not take it: the
    // event is passed over as dealt with (it stays in the history), so that
    // it neither goes round again nor holds back the events after it.
    void Refused(int messageId, const std::string& why);
    // The events refused since the last call, once each.
    std::vector<RefusedEvent> TakeRefused();

    // The connection is gone: nothing is in flight any more.
    void ConnectionLost();

    size_t InFlight() const { return inFlight_.size(); }

private:
    struct Sent {
        int64_t Id;
        std::optional<int> MessageId; // none: refused before it was sent
        bool Acknowledged;
        size_t Bytes;
    };
    void Settle(int messageId, const std::optional<std::string>& refusal);
    // The position over what is settled at the front.
    void MoveOn();
    EventFeed& feed_;
    size_t maxInFlight_;
    std::deque<Sent> inFlight_; // in publishing order
    std::optional<int64_t> lastSent_;
    std::vector<RefusedEvent> refused_;
};

} // namespace vx30::gateway
