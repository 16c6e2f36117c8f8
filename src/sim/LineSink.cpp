#include "sim/LineSink.h"

#include <cstdio>

namespace vx30::sim {

void LogBytes(const char* direction, const uint8_t* bytes, int32_t n) {
    std::fprintf(stderr, "%s", direction);
    for (int32_t i = 0; i < n; ++i) {
        std::fprintf(stderr, " %02X", bytes[i]);
    }
    std::fprintf(stderr, "\n");
}

void QueueToLine::SendReply(const uint8_t* bytes, int32_t n) {
    if (verbose_) {
        LogBytes("->", bytes, n);
    }
    const int64_t latency = static_cast<int64_t>(model_.Faults().LatencyMs) * 1000;
    if (!line_.Queue(bytes, n, receivedMicros + latency)) {
        std::fprintf(stderr, "vx30-sim: reply dropped, nobody is reading the line\n");
    }
}

} // namespace vx30::sim
