#include "gateway/EventPublisher.h"

namespace vx30::gateway {

EventPublisher::EventPublisher(EventFeed& feed, size_t maxInFlight)
    : feed_(feed), maxInFlight_(maxInFlight) {}

void EventPublisher::Pump(const Publish& publish) {
    if (inFlight_.size() >= maxInFlight_) {
        return;
    }
    const int64_t after = lastSent_ ? *lastSent_ : feed_.Position();
    for (const FeedEvent& event : feed_.EventsAfter(after, maxInFlight_ - inFlight_.size())) {
        const std::optional<int> messageId = publish(event);
        if (!messageId) {
            return;
        }
        inFlight_.push_back({event.Id, *messageId, false});
        lastSent_ = event.Id;
    }
}

void EventPublisher::Delivered(int messageId) {
    for (Sent& sent : inFlight_) {
        if (sent.MessageId == messageId && !sent.Acknowledged) {
            sent.Acknowledged = true;
            break;
        }
    }
    std::optional<int64_t> acknowledged;
    while (!inFlight_.empty() && inFlight_.front().Acknowledged) {
        acknowledged = inFlight_.front().Id;
        inFlight_.pop_front();
    }
    if (acknowledged) {
        feed_.Acknowledge(*acknowledged);
    }
}

void EventPublisher::ConnectionLost() {
    inFlight_.clear();
    lastSent_.reset();
}

} // namespace vx30::gateway
