#pragma once

#include "platform/LinePort.h"
#include "serial/TxFrame.h"

namespace vx30::gateway {

// A session's serial port as the gateway hands it to the link: the
// session's own port, asked for its queue counts only when the answer can
// matter. The serial poll asks twice a tick (before its write, before its
// read), and each ask is two ioctls: with 32 ports ticking 100 times a
// second those calls were most of the gateway's time, nearly all of them
// on a quiet line.
//
// The gateway polls every port once a tick (one poll() for all) and hands
// each its events. A port then goes to the driver when the poll saw input,
// a hang-up or an error, or when a frame waits to be sent (the output
// count decides whether it goes now); otherwise the answer is no input and
// the output count as last asked, which the serial poll reads only when a
// frame waits. A network port still connecting, setting its line or
// holding bytes the socket has not taken yet is asked every tick, as it
// moves on only when asked. Within a tick, an ask with nothing written, read or purged
// since is answered as the one before.
class TickStatusPort final : public SerialDevice {
public:
    // The port it forwards to and the frame the link sends through it;
    // until then it is closed.
    void Attach(LinePort& port, const TxFrame& frame) {
        port_ = &port;
        frame_ = &frame;
    }

    // A new tick with what poll() saw on the port (POLLIN, POLLHUP, ..).
    void NewTick(short pollEvents) {
        known_ = false;
        events_ = pollEvents;
    }

    // For the gateway's poll(); -1 while closed.
    int Descriptor() const { return port_ != nullptr ? port_->Descriptor() : -1; }

    bool IsOpen() const override { return port_ != nullptr && port_->IsOpen(); }
    bool QueueStatus(SerialQueueStatus& status) override;
    bool Write(const uint8_t* bytes, int32_t n) override;
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override;
    bool PurgeInput() override;
    void Close() override;

private:
    LinePort* port_ = nullptr;
    const TxFrame* frame_ = nullptr;
    short events_ = 0;
    bool known_ = false;
    SerialQueueStatus last_;
};

} // namespace vx30::gateway
