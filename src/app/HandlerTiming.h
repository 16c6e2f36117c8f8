#pragma once

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace vx30 {

// With VX30_TIMING=1 in the environment, the time a timer handler's drawing
// takes is printed to standard error, so it can be measured in the running
// program; otherwise nothing is timed.
class HandlerTiming {
public:
    explicit HandlerTiming(const char* what) : what_(what) {
        const char* setting = std::getenv("VX30_TIMING");
        if (setting != nullptr && setting[0] == '1') {
            timer_.start();
        }
    }
    ~HandlerTiming() {
        if (timer_.isValid()) {
            std::fprintf(stderr, "VX30_TIMING %s: %.3f ms\n", what_,
                         static_cast<double>(timer_.nsecsElapsed()) / 1e6);
        }
    }
    HandlerTiming(const HandlerTiming&) = delete;
    HandlerTiming& operator=(const HandlerTiming&) = delete;

private:
    const char* what_;
    QElapsedTimer timer_;
};

} // namespace vx30
