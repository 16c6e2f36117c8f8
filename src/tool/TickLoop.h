#pragma once

#include <cstdint>
#include <functional>

namespace vx30::tool {

constexpr int32_t TickPeriodMs = 10;    // Timer2
constexpr int32_t RecordPeriodMs = 500; // Timer3

enum class LoopEnd {
    Done,     // the period function said so
    Stopped,  // SIGINT, SIGTERM or SIGHUP
    TimedOut, // the time limit passed
};

// Calls period() every 10 ms on the real clock until it returns true, a stop
// signal arrives or limitMs have passed (no limit when negative). A period
// that overran is not made up for with a burst: the next one starts at once
// and the beat goes on from there.
LoopEnd RunPeriods(const std::function<bool()>& period, int64_t limitMs);

} // namespace vx30::tool
