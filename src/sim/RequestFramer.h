#pragma once

#include "sim/WireLayout.h"

#include <cstdint>

namespace vx30::sim {

// Cuts the controller's incoming byte stream into requests: a frame starts
// with the controller's slave address, its length follows from the function
// code and count, and it ends in a good CRC. Anything else is skipped one
// byte at a time. A frame never spans a pause in the line, so a partial
// frame that is still incomplete when bytes come again after a pause is
// stale and skipped as well; a false start inside noise cannot swallow the
// requests that follow it.
class RequestFramer {
public:
    static constexpr int64_t PauseMs = 100;

    explicit RequestFramer(uint8_t slaveAddress) : slaveAddress_(slaveAddress) {}

    void SetSlaveAddress(uint8_t slaveAddress) { slaveAddress_ = slaveAddress; }

    // Takes in as many of the n bytes as there is room for and returns how
    // many it took; call Next until it gives false, then append the rest.
    int32_t Append(const uint8_t* bytes, int32_t n, int64_t nowMs);

    // The next complete request, valid until the following call.
    bool Next(const uint8_t*& frame, int32_t& length);

    int32_t Buffered() const { return size_; }

    // Bytes that started no request, and candidate frames whose CRC failed.
    uint32_t SkippedBytes() const { return skippedBytes_; }
    uint32_t BadCrcFrames() const { return badCrcFrames_; }

private:
    static constexpr int32_t Capacity = 2048; // above the longest request

    void Drop(int32_t n);

    uint8_t slaveAddress_;
    uint8_t buffer_[Capacity] = {};
    int32_t size_ = 0;
    int32_t pendingConsume_ = 0;
    int32_t staleBytes_ = 0; // leading bytes that arrived before the last pause
    int64_t lastArrivalMs_ = 0;
    uint32_t skippedBytes_ = 0;
    uint32_t badCrcFrames_ = 0;
};

} // namespace vx30::sim
