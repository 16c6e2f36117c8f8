#pragma once

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "sim/ControllerModel.h"
#include "sim/ReplyLine.h"

#include <cstdint>

namespace vx30::sim {

// A serial device with the controller model at the other end, timed by a
// Clock (a ManualClock in tests). A request written by the program takes the
// line's time to reach the controller; the reply follows after the model's
// reply latency and again the line's time, byte by byte, so that what the
// program can read at any moment is what a real line would have delivered.
// The program's side keeps a 4096-byte receive buffer like a driver: bytes
// beyond it are lost.
class SimulatedPort final : public SerialDevice {
public:
    static constexpr int32_t InputCapacity = 4096;

    // bytesPerSecond 0 delivers at once (latency still applies).
    SimulatedPort(ControllerModel& model, Clock& clock, int32_t bytesPerSecond = 3840);

    ControllerModel& Model() { return model_; }

    bool IsOpen() const override { return open_; }
    bool QueueStatus(SerialQueueStatus& status) override;
    bool Write(const uint8_t* bytes, int32_t n) override;
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override;
    bool PurgeInput() override;
    void Close() override { open_ = false; }

    // Opens the port again after Close. What arrived while it was closed is
    // gone, as with a real driver; replies still on their way arrive later.
    void Reopen();

    // A vanished device (adapter pulled): every call fails until restored.
    void SetVanished(bool vanished) { vanished_ = vanished; }

    // Everything the program has written, and how many Write calls it made.
    uint32_t BytesWritten() const { return bytesWritten_; }
    uint32_t WriteCalls() const { return writeCalls_; }
    // Bytes lost because the receive buffer was full.
    uint32_t LostBytes() const { return lostBytes_; }

    // Time on the port's clock, in microseconds since construction.
    int64_t NowMicros();

private:
    class LineSink final : public ReplySink {
    public:
        explicit LineSink(SimulatedPort& port) : port_(port) {}
        void SendReply(const uint8_t* bytes, int32_t n) override;

    private:
        SimulatedPort& port_;
    };

    void Pump();
    int32_t OutputQueued(int64_t nowMicros) const;

    ControllerModel& model_;
    Clock& clock_;
    LineSink sink_;
    ReplyLine line_;
    int32_t bytesPerSecond_;
    bool open_ = true;
    bool vanished_ = false;

    int32_t lastClockMs_;
    int64_t elapsedMs_ = 0;
    int64_t replyReadyMicros_ = 0; // set while the model answers a write
    int64_t outputDoneMicros_ = 0; // when the last written byte has left

    uint8_t input_[InputCapacity] = {};
    int32_t inputHead_ = 0;
    int32_t inputSize_ = 0;

    uint32_t bytesWritten_ = 0;
    uint32_t writeCalls_ = 0;
    uint32_t lostBytes_ = 0;
};

} // namespace vx30::sim
