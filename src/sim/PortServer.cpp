#include "sim/PortServer.h"

#include "sim/ReplyLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vx30::sim {

namespace {

int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A failed port call, with what the port says about it.
bool Failed(const char* what, std::string& error) {
    error = std::string("the port failed: ") + what;
    return false;
}

} // namespace

bool ServePort(SerialDevice& port, ControllerModel& model, const LineServerOptions& options,
               const std::function<bool()>& stopRequested, std::string& error) {
    ReplyLine line(options.BytesPerSecond);
    QueueToLine sink(line, model, options.Verbose);
    const int64_t startMicros = SteadyMicros();
    uint8_t buffer[4096];

    while (!stopRequested()) {
        SerialQueueStatus status;
        if (!port.QueueStatus(status)) {
            return Failed("queue status", error);
        }
        int64_t now = SteadyMicros();
        if (status.InputQueued > 0) {
            int32_t got = 0;
            const int32_t wanted =
                std::min(status.InputQueued, static_cast<int32_t>(sizeof buffer));
            if (!port.Read(buffer, wanted, got)) {
                return Failed("read", error);
            }
            if (got > 0) {
                if (options.Verbose) {
                    LogBytes("<-", buffer, got);
                }
                sink.receivedMicros = now;
                model.Receive(buffer, got, (now - startMicros) / 1000, sink);
            }
        }
        now = SteadyMicros();
        for (;;) {
            const int32_t n = line.Take(buffer, static_cast<int32_t>(sizeof buffer), now);
            if (n == 0) {
                break;
            }
            // A line nobody drains fails the bounded write; a real line would
            // lose the bytes all the same, so they are dropped, not waited
            // for. A port that has gone away fails its next status read.
            (void)port.Write(buffer, n);
        }
        // Bytes leave in small bursts rather than one wake-up per byte, a
        // millisecond late at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vx30::sim
