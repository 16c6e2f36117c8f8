#include "sim/SimulatedPort.h"

namespace vx30::sim {

SimulatedPort::SimulatedPort(ControllerModel& model, Clock& clock, int32_t bytesPerSecond)
    : model_(model), clock_(clock), sink_(*this), line_(bytesPerSecond),
      bytesPerSecond_(bytesPerSecond), lastClockMs_(clock.Milliseconds()) {}

int64_t SimulatedPort::NowMicros() {
    // The clock is a wrapping 32-bit millisecond count; only its steps matter.
    const int32_t ms = clock_.Milliseconds();
    const uint32_t step = static_cast<uint32_t>(ms) - static_cast<uint32_t>(lastClockMs_);
    lastClockMs_ = ms;
    elapsedMs_ += static_cast<int32_t>(step);
    return elapsedMs_ * 1000;
}

void SimulatedPort::LineSink::SendReply(const uint8_t* bytes, int32_t n) {
    port_.line_.Queue(bytes, n, port_.replyReadyMicros_);
}

void SimulatedPort::Pump() {
    const int64_t now = NowMicros();
    uint8_t chunk[256];
    for (;;) {
        const int32_t got = line_.Take(chunk, static_cast<int32_t>(sizeof chunk), now);
        if (got == 0) {
            break;
        }
        for (int32_t i = 0; i < got; ++i) {
            if (inputSize_ == InputCapacity) {
                ++lostBytes_;
                continue;
            }
            input_[(inputHead_ + inputSize_) % InputCapacity] = chunk[i];
            ++inputSize_;
        }
    }
}

int32_t SimulatedPort::OutputQueued(int64_t nowMicros) const {
    if (bytesPerSecond_ <= 0 || nowMicros >= outputDoneMicros_) {
        return 0;
    }
    const int64_t left = (outputDoneMicros_ - nowMicros) * bytesPerSecond_ / 1000000;
    return static_cast<int32_t>(left + 1);
}

void SimulatedPort::Reopen() {
    Pump();
    inputHead_ = 0;
    inputSize_ = 0;
    open_ = true;
}

bool SimulatedPort::QueueStatus(SerialQueueStatus& status) {
    if (!open_ || vanished_) {
        return false;
    }
    Pump();
    status.OutputQueued = OutputQueued(NowMicros());
    status.InputQueued = inputSize_;
    return true;
}

bool SimulatedPort::Write(const uint8_t* bytes, int32_t n) {
    if (!open_ || vanished_) {
        return false;
    }
    Pump();
    ++writeCalls_;
    if (n <= 0) {
        return true;
    }
    bytesWritten_ += static_cast<uint32_t>(n);
    const int64_t now = NowMicros();
    // The request goes out behind whatever is still leaving the port.
    const int64_t start = outputDoneMicros_ > now ? outputDoneMicros_ : now;
    const int64_t sending =
        bytesPerSecond_ > 0
            ? (static_cast<int64_t>(n) * 1000000 + bytesPerSecond_ - 1) / bytesPerSecond_
            : 0;
    outputDoneMicros_ = start + sending;
    replyReadyMicros_ = outputDoneMicros_ + static_cast<int64_t>(model_.Faults().LatencyMs) * 1000;
    // The controller acts on the request now; only its reply waits for the
    // line, which is all the program can observe.
    model_.Receive(bytes, n, elapsedMs_, sink_);
    return true;
}

bool SimulatedPort::Read(uint8_t* buffer, int32_t n, int32_t& received) {
    received = 0;
    if (!open_ || vanished_) {
        return false;
    }
    Pump();
    while (received < n && inputSize_ > 0) {
        buffer[received++] = input_[inputHead_];
        inputHead_ = (inputHead_ + 1) % InputCapacity;
        --inputSize_;
    }
    return true;
}

bool SimulatedPort::PurgeInput() {
    if (!open_ || vanished_) {
        return false;
    }
    Pump();
    inputHead_ = 0;
    inputSize_ = 0;
    return true;
}

} // namespace vx30::sim
