#pragma once

#include "platform/NetworkPort.h"
#include "platform/SerialDevice.h"
#include "platform/SerialPort.h"

#include <string>

namespace vx30 {

// The port a user names: a local serial device (/dev/ttyUSB0, COM3) or a
// serial device server (tcp://HOST:PORT, rfc2217://HOST:PORT). Whichever
// the name says, the link talks to it the same way.
class LinePort final : public SerialDevice {
public:
    // Opens the port the name in texts gives; fails without touching an
    // open port. On failure OpenFailureText says why.
    bool Open(const SerialSettingTexts& texts);

    bool IsOpen() const override { return Active().IsOpen(); }
    bool QueueStatus(SerialQueueStatus& status) override { return Active().QueueStatus(status); }
    bool Write(const uint8_t* bytes, int32_t n) override { return Active().Write(bytes, n); }
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        return Active().Read(buffer, n, received);
    }
    bool PurgeInput() override { return Active().PurgeInput(); }
    void Close() override { Active().Close(); }

    // The name it was last opened with.
    const std::string& PortName() const { return name_; }
    bool IsNetwork() const { return network_; }
    // A call on the open port has failed (and closed it), or the last open
    // failed; false after a close asked for.
    bool Failed() const;
    // Opened fine, then a call on it failed and closed it: the device or
    // the connection is gone.
    bool Lost() const;
    // The reason alone: "open: Device or resource busy", "connect:
    // Connection refused"; empty when nothing failed.
    std::string ErrorText() const;
    // "/dev/ttyUSB0: open: Device or resource busy", "tcp://host:4001:
    // connect: Connection refused": the last open, or a connection that
    // never came up, with the name in front.
    std::string OpenFailureText() const;
    // "the port /dev/ttyUSB0 is gone: input queue: Input/output error";
    // a network connection that never came up is told as OpenFailureText.
    std::string LossText() const;

    // Wants a call soon even without input (connecting, setting the line,
    // bytes waiting to be sent).
    bool Busy() const { return network_ && networkPort_.Busy(); }

#ifndef _WIN32
    // For waiting with poll(); -1 when closed.
    int Descriptor() const {
        return network_ ? static_cast<int>(networkPort_.Handle()) : serialPort_.Descriptor();
    }
#endif

    SerialPort& Serial() {
        return serialPort_;
    }
    NetworkPort& Network() {
        return networkPort_;
    }

private:
    SerialDevice& Active() {
        return network_ ? static_cast<SerialDevice&>(networkPort_) : serialPort_;
    }
    const SerialDevice& Active() const {
        return network_ ? static_cast<const SerialDevice&>(networkPort_) : serialPort_;
    }

    SerialPort serialPort_;
    NetworkPort networkPort_;
    bool network_ = false;
    bool opened_ = false; // the last Open succeeded
    std::string name_;
    std::string addressError_; // a name that is no valid address
};

} // namespace vx30
