#pragma once

#include <cstdint>

namespace vx30 {

// What the driver holds at the moment of asking.
struct SerialQueueStatus {
    int32_t OutputQueued = 0; // bytes written but not yet sent
    int32_t InputQueued = 0;  // bytes received but not yet read
};

// A serial line as the serial poll sees it: the real port, or an in-memory
// controller in tests. Every operation reports failure; a device that has
// gone away fails its status read instead of hanging.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    virtual bool IsOpen() const = 0;

    // Queue counts; also clears a pending line error where the device keeps one.
    virtual bool QueueStatus(SerialQueueStatus& status) = 0;

    // Sends all n bytes or fails; never waits without bound.
    virtual bool Write(const uint8_t* bytes, int32_t n) = 0;

    // Reads up to n bytes that are already queued, without waiting, and
    // reports how many arrived in received.
    virtual bool Read(uint8_t* buffer, int32_t n, int32_t& received) = 0;

    // Drops everything the driver has received and not yet handed out.
    virtual bool PurgeInput() = 0;

    // Harmless when already closed.
    virtual void Close() = 0;
};

} // namespace vx30
