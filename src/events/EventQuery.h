#pragma once

#include "events/EventKind.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx30 {

struct Event;

// An event's place in a query's order: its time, then its sequence number.
struct EventPosition {
    int64_t UtcMilliseconds = 0;
    int64_t Id = 0;
};

// Which events a query gives, and in which order. Every condition left
// empty lets all events through.
struct EventQuery {
    std::optional<int64_t> SinceUtcMilliseconds; // at or after this instant
    std::optional<int64_t> UntilUtcMilliseconds; // before this instant
    std::vector<EventKind> Kinds;                // any of these; empty: every kind
    std::optional<std::string> BarCode;          // of this controller only
    std::optional<uint32_t> Spn;                 // trouble-code events of this SPN
    std::optional<uint8_t> Fmi;                  // trouble-code events of this FMI
    bool NewestFirst = true;                     // by time, then by sequence
    int64_t Limit = 0;                           // at most this many; 0: no limit
    // Only the events that come after this one in the query's order: the
    // next page of a listing read page by page, which leaves the store
    // free between pages.
    std::optional<EventPosition> After;
};

// Receives the events of a query one at a time, as they are read; false
// ends the reading there.
using EventVisitor = std::function<bool(const Event& event)>;

} // namespace vx30
