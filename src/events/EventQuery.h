#pragma once

#include "events/EventKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx30 {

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
};

} // namespace vx30
