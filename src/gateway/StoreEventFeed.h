#pragma once

#include "events/EventStore.h"
#include "gateway/EventFeed.h"

#include <string>

namespace vx30::gateway {

// The event store's outbox as the gateway's feed: the events after this
// consumer's position, which lives in the store's file, so that what the
// broker had not acknowledged when the gateway stopped (or died) is sent
// after the next start, each once, in order.
class StoreEventFeed final : public EventFeed {
public:
    StoreEventFeed(EventStore& store, std::string consumer)
        : store_(store), consumer_(std::move(consumer)) {}

    // Takes the consumer's place in the store: a consumer not seen before
    // begins at the newest event (the history before the first start is
    // not put on the broker), one seen before goes on where it was.
    // False with error when the store cannot say; then it is tried again
    // before the first read.
    bool Begin(std::string& error);

    std::vector<FeedEvent> EventsAfter(int64_t position, size_t count) override;
    int64_t Position() override { return position_; }
    void Acknowledge(int64_t id) override;

    // The last read or acknowledgement that did not go through, for a
    // person; empty when the last one did.
    const std::string& Problem() const { return problem_; }

private:
    void Took(const StoreStatus& status);

    EventStore& store_;
    std::string consumer_;
    int64_t position_ = 0; // as acknowledged; the store has it too
    bool begun_ = false;
    std::string problem_;
};

} // namespace vx30::gateway
