#pragma once

#include "gateway/EventFeed.h"
#include "tool/JsonText.h"

#include <deque>

namespace vx30::gateway {

// An event feed that lives in memory, for the publisher's tests: at most
// capacity events not yet acknowledged (the oldest give way, and are
// counted).
class MemoryEventFeed final : public EventFeed {
public:
    explicit MemoryEventFeed(size_t capacity = 10000) : capacity_(capacity) {}

    // Adds an event: fields after {"id": ..}, for the controller of this
    // name and bar code. Returns its id.
    int64_t Append(const std::string& name, const std::string& barCode,
                   const tool::JsonDocument& fields);

    std::vector<FeedEvent> EventsAfter(int64_t position, size_t count) override;
    int64_t Position() override { return position_; }
    void Acknowledge(int64_t id) override;

    // Events that gave way unpublished.
    int64_t Dropped() const { return dropped_; }

private:
    size_t capacity_;
    std::deque<FeedEvent> events_; // those after position_, oldest first
    int64_t lastId_ = 0;
    int64_t position_ = 0;
    int64_t dropped_ = 0;
};

} // namespace vx30::gateway
