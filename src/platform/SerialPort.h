#pragma once

#include "platform/SerialDevice.h"

#include <cstdint>
#include <string>

#ifdef _WIN32
struct _DCB;
#else
struct termios;
#endif

namespace vx30 {

// The five texts the port settings window hands over when connecting.
// They are compared exactly, case included.
struct SerialSettingTexts {
    std::string PortName;                    // /dev/ttyUSB0; on Windows COM3 or \\.\COM3
    std::string BaudRateText = "38400";      // "9600", "19200" or "38400"
    std::string DataBitsText = "8";          // "8" or "7"
    std::string ParityText = "No parity";    // "Even", "Odd", "Mark"; anything else is none
    std::string StopBitsText = "1 stop bit"; // "1.5 stop bits", "2 stop bits"; else one
};

// Why the last operation of a port failed.
struct SerialError {
    const char* Operation = nullptr; // the step that failed; nullptr when nothing failed
    int ErrorNumber = 0;             // errno of that step; on Windows its GetLastError()
};

// The Operation of a failed open whose path names no terminal device: a
// regular file, a FIFO, /dev/null, a folder; on Windows also NUL and other
// devices that are no serial port. It carries no error number. An array, so
// that it has one address in the whole program: a pointer to a string
// literal may point at a different copy in each file on Windows.
inline constexpr char NotASerialPort[] = "not a serial port";

// "open: Device or resource busy" and the like, in the system's words.
std::string SerialErrorText(const SerialError& error);

// The same with the path in front: "/dev/ttyUSB0: open: Device or resource
// busy", or "/dev/null is not a serial port".
std::string SerialErrorText(const std::string& path, const SerialError& error);

#ifdef _WIN32
// Puts the texts' speed, byte size, parity and stop bits into the device
// control block, binary, with no flow control and no stop on line errors. A
// text that names no setting the line can take (a baud rate of "12345", data
// bits "9") fails with ERROR_INVALID_PARAMETER. "1.5 stop bits" is taken as
// it is, which the driver accepts with five data bits only.
bool ApplySerialSettings(_DCB& settings, const SerialSettingTexts& texts, SerialError& error);
#else
// Puts the texts' speed, byte size, parity and stop bits into settings and
// makes the line raw with no flow control. A text that names no setting the
// line can take (a baud rate of "12345", data bits "9") fails with EINVAL.
// termios has no 1.5 stop bits: that text gives two.
bool ApplySerialSettings(termios& settings, const SerialSettingTexts& texts, SerialError& error);
#endif

// A serial device: termios on POSIX systems, the Win32 communications calls
// on Windows. Non-blocking underneath: reads take only what is queued and
// writes wait a bounded time, so a stuck or vanished device becomes a failed
// call, never a hang.
class SerialPort final : public SerialDevice {
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port exclusively and configures it. Fails without touching
    // an open port; a path that is no terminal device fails with
    // NotASerialPort.
    bool Open(const SerialSettingTexts& texts);

    bool IsOpen() const override { return native_ != -1; }
    bool QueueStatus(SerialQueueStatus& status) override;
    bool Write(const uint8_t* bytes, int32_t n) override;
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override;
    bool PurgeInput() override;
    void Close() override;

    const SerialError& LastError() const { return error_; }
    const std::string& PortName() const { return portName_; }

#ifndef _WIN32
    // For waiting on the device with poll(); -1 when closed.
    int Descriptor() const {
        return static_cast<int>(native_);
    }
#endif

    // Longest a write may wait for the line beyond the bytes' own sending time.
    void SetWriteGraceMilliseconds(int32_t ms);

private:
    bool Fail(const char* operation, int errorNumber);

    int Fd() const;       // POSIX
    bool ApplyTimeouts(); // Windows

    intptr_t native_ = -1; // the descriptor or the HANDLE; -1 while closed
    int32_t bytesPerSecond_ = 3840;
    int32_t writeGraceMilliseconds_ = 1000;
    std::string portName_;
    SerialError error_;
};

} // namespace vx30
