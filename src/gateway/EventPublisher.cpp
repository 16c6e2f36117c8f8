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
        const Handed handed = publish(event);
        const size_t bytes = handed.Bytes != 0 ? handed.Bytes : event.Payload.size();
        if (handed.Refused) {
            // Settled at once, in its place: the position moves over it
            // when the events before it are acknowledged.
            inFlight_.push_back({event.Id, std::nullopt, true, bytes});
            refused_.push_back({event.Id, bytes, handed.Why});
            lastSent_ = event.Id;
            continue;
        }
        if (!handed.MessageId) {
            break;
        }
        inFlight_.push_back({event.Id, handed.MessageId, false, bytes});
        lastSent_ = event.Id;
    }
    MoveOn();
}

void EventPublisher::Delivered(int messageId) {
    Settle(messageId, std::nullopt);
}

void EventPublisher::Refused(int messageId, const std::string& why) {
    Settle(messageId, why);
}

void EventPublisher::Settle(int messageId, const std::optional<std::string>& refusal) {
    for (Sent& sent : inFlight_) {
        if (sent.MessageId && *sent.MessageId == messageId && !sent.Acknowledged) {
            sent.Acknowledged = true;
            if (refusal) {
                refused_.push_back({sent.Id, sent.Bytes, *refusal});
            }
            break;
        }
    }
    MoveOn();
}

void EventPublisher::MoveOn() {
    std::optional<int64_t> acknowledged;
    while (!inFlight_.empty() && inFlight_.front().Acknowledged) {
        acknowledged = inFlight_.front().Id;
        inFlight_.pop_front();
    }
    if (acknowledged) {
        feed_.Acknowledge(*acknowledged);
    }
}

std::vector<EventPublisher::RefusedEvent> EventPublisher::TakeRefused() {
    std::vector<RefusedEvent> refused;
    refused.swap(refused_);
    return refused;
}

void EventPublisher::ConnectionLost() {
    inFlight_.clear();
    lastSent_.reset();
}

} // namespace vx30::gateway
