#include "gateway/StoreEventFeed.h"

#include "events/EventFields.h"

#include <algorithm>
#include <limits>

namespace vx30::gateway {

void StoreEventFeed::Took(const StoreStatus& status) {
    problem_ = status.Ok ? std::string() : status.Error;
}

bool StoreEventFeed::Begin(std::string& error) {
    StoreStatus status = store_.StartConsumerAtEnd(consumer_);
    if (status.Ok) {
        status = store_.ConsumerPosition(consumer_, position_);
    }
    Took(status);
    error = status.Error;
    begun_ = status.Ok;
    return status.Ok;
}

std::vector<FeedEvent> StoreEventFeed::EventsAfter(int64_t position, size_t count) {
    std::string error;
    if (!begun_ && !Begin(error)) {
        return {};
    }
    // The store reads after the consumer's own position; what lies between
    // it and position is in flight and passed over. Numbers only grow, so
    // at most position - position_ of them lie there.
    const int64_t skipped = std::max<int64_t>(position - position_, 0);
    const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(count) + skipped,
                                             std::numeric_limits<int32_t>::max());
    std::vector<Event> events;
    const StoreStatus status =
        store_.EventsForConsumer(consumer_, static_cast<int32_t>(wanted), events);
    Took(status);
    std::vector<FeedEvent> after;
    for (const Event& event : events) {
        if (after.size() == count) {
            break;
        }
        if (event.Id > position) {
            after.push_back({event.Id, event.Controller, event.BarCode, EventJson(event)});
        }
    }
    return after;
}

void StoreEventFeed::Acknowledge(int64_t id) {
    if (id <= position_) {
        return;
    }
    // A position the file did not take is kept by the store in memory and
    // written with its next append. The feed goes on from where the store
    // says it is: should the store have kept nothing, the events are read
    // (and published) again rather than skipped.
    const StoreStatus acknowledged = store_.AcknowledgeEvents(consumer_, id);
    int64_t position = position_;
    const StoreStatus read = store_.ConsumerPosition(consumer_, position);
    if (read.Ok) {
        position_ = position;
    }
    Took(acknowledged.Ok ? read : acknowledged);
}

} // namespace vx30::gateway
