#include "MemoryEventFeed.h"

namespace vx30::gateway {

using namespace tool;

int64_t MemoryEventFeed::Append(const std::string& name, const std::string& barCode,
                                const JsonDocument& fields) {
    JsonDocument event = {{"id", ++lastId_}};
    for (const auto& field : fields.items()) {
        event[field.key()] = field.value();
    }
    if (events_.size() >= capacity_ && !events_.empty()) {
        // The reader's position moves past what gave way: it was never
        // delivered, and will not be.
        position_ = events_.front().Id;
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back({lastId_, name, barCode, JsonText(event), std::string()});
    return lastId_;
}

std::vector<FeedEvent> MemoryEventFeed::EventsAfter(int64_t position, size_t count) {
    std::vector<FeedEvent> after;
    for (const FeedEvent& event : events_) {
        if (after.size() == count) {
            break;
        }
        if (event.Id > position) {
            after.push_back(event);
        }
    }
    return after;
}

void MemoryEventFeed::Acknowledge(int64_t id) {
    if (id <= position_) {
        return;
    }
    position_ = id;
    while (!events_.empty() && events_.front().Id <= id) {
        events_.pop_front();
    }
}

} // namespace vx30::gateway
