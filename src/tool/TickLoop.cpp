#include "tool/TickLoop.h"

#include "tool/StopSignal.h"

#include <chrono>
#include <thread>

namespace vx30::tool {

LoopEnd RunPeriods(const std::function<bool()>& period, int64_t limitMs) {
    using SteadyClock = std::chrono::steady_clock;
    const auto start = SteadyClock::now();
    const auto step = std::chrono::milliseconds(TickPeriodMs);
    auto next = start;
    while (true) {
        if (StopRequested()) {
            return LoopEnd::Stopped;
        }
        if (period()) {
            return LoopEnd::Done;
        }
        const auto now = SteadyClock::now();
        if (limitMs >= 0 && now - start >= std::chrono::milliseconds(limitMs)) {
            return LoopEnd::TimedOut;
        }
        next += step;
        if (next < now) {
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
}

} // namespace vx30::tool
