#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx30::gateway {

// One event of the history, as a publisher takes it: its place in the
// sequence, the controller it is about, and its JSON text (which carries
// the id too, so a reader can drop an event it has already seen).
struct FeedEvent {
    int64_t Id = 0;      // increasing; 1 for the first event ever
    std::string Name;    // the link that recorded it; empty for the gateway's own
    std::string BarCode; // the controller's; empty when unknown
    std::string Payload; // JSON
};

// The event history seen by one consumer: it reads what came after the
// position it has acknowledged, and moves that position on only when the
// events up to it are delivered. The gateway uses one; the event store's
// outbox keeps the position on disk, so a restart sends what was not
// delivered, each once.
class EventFeed {
public:
    virtual ~EventFeed() = default;
    // At most count events after position, oldest first.
    virtual std::vector<FeedEvent> EventsAfter(int64_t position, size_t count) = 0;
    // The last id acknowledged; 0 before any.
    virtual int64_t Position() = 0;
    // Every event up to and including id is delivered.
    virtual void Acknowledge(int64_t id) = 0;
};

} // namespace vx30::gateway
