#pragma once

#include "sim/ControllerModel.h"
#include "sim/ReplyLine.h"

#include <cstdint>
#include <functional>

namespace vx30::sim {

struct LineServerOptions {
    int32_t BytesPerSecond = 3840; // 0: no pacing
    bool Verbose = false;          // requests and replies as hex on stderr
    // A second descriptor to watch (the control channel): ControlReady runs
    // whenever it has input, between replies. -1: none. POSIX only.
    int ControlDescriptor = -1;
    std::function<void()> ControlReady;
    // A third (the listening socket of --listen): ListenReady runs whenever
    // it has a client waiting. -1: none. POSIX only.
    int ListenDescriptor = -1;
    std::function<void()> ListenReady;
};

// "<- 01 02 03" on stderr: the bytes of a request (<-) or a reply (->).
void LogBytes(const char* direction, const uint8_t* bytes, int32_t n);

// Where the model's replies go: onto the transmit line, after the fault's
// latency from when the request came in.
class QueueToLine final : public ReplySink {
public:
    QueueToLine(ReplyLine& line, const ControllerModel& model, bool verbose)
        : line_(line), model_(model), verbose_(verbose) {}

    int64_t receivedMicros = 0;

    void SendReply(const uint8_t* bytes, int32_t n) override;

private:
    ReplyLine& line_;
    const ControllerModel& model_;
    bool verbose_;
};

} // namespace vx30::sim
