#pragma once

#include "platform/PortAddress.h"
#include "platform/SerialDevice.h"
#include "platform/SerialPort.h"
#include "platform/Socket.h"
#include "platform/TelnetCodec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx30 {

// A controller behind a serial device server: raw TCP, or telnet with the
// serial line set through the COM-PORT-OPTION. To the serial poll it looks
// like a serial port. Nothing ever waits: connecting, setting the line and
// sending go on a step at every call, bytes written wait in the port's own
// output queue (its size is the output count, as a driver's queue) until
// the socket takes them, and a read hands out what has arrived.
class NetworkPort final : public SerialDevice, private TelnetListener {
public:
    static constexpr int32_t DefaultConnectMs = 3000;
    static constexpr int32_t DefaultSettleMs = 3000;

    NetworkPort() = default;
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    // Resolves the host and starts connecting; the line's settings are
    // what an RFC 2217 server is asked for. Fails at once only when the
    // name does not resolve or no socket can be made; a connection that is
    // refused or times out fails a later call.
    bool Open(const PortAddress& address, const SerialSettingTexts& texts);

    bool IsOpen() const override { return socket_ != NoSocket; }
    bool QueueStatus(SerialQueueStatus& status) override;
    bool Write(const uint8_t* bytes, int32_t n) override;
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override;
    bool PurgeInput() override;
    void Close() override;

    // Connected and, for RFC 2217, the line set as asked.
    bool Ready() const { return stage_ == Stage::Ready; }
    // Has been Ready since the last Open: a failure now is a lost
    // connection rather than one that never came up.
    bool WasReady() const { return wasReady_; }
    // Still connecting or setting the line, or bytes wait to be sent: the
    // port wants a call soon even when no input arrives.
    bool Busy() const { return stage_ != Stage::Ready || outStart_ < out_.size(); }
    // Why the last call failed, in one line; empty when nothing failed.
    const std::string& ErrorText() const { return error_; }
    SocketHandle Handle() const { return socket_; }

    // Longest the connection and the server's answers to the line settings
    // may take; for tests.
    void SetTimeouts(int32_t connectMs, int32_t settleMs) {
        connectMs_ = connectMs;
        settleMs_ = settleMs;
    }

private:
    enum class Stage { Closed, Connecting, Settling, Ready };

    // One step of everything pending: the connect, the answers, sending,
    // receiving. False (and closed) on a failure.
    bool Pump();
    bool PumpConnect();
    bool Flush();
    bool Receive();
    bool TryNextAddress();
    bool Fail(std::string reason);
    void StartSettling();
    void QueueOption(uint8_t verb, uint8_t option);

    void OptionReceived(uint8_t verb, uint8_t option) override;
    void SubnegotiationReceived(const uint8_t* bytes, int32_t n) override;

    PortAddress address_;
    SerialSettingTexts texts_;
    std::vector<ResolvedAddress> addresses_;
    size_t nextAddress_ = 0;
    SocketHandle socket_ = NoSocket;
    Stage stage_ = Stage::Closed;
    bool wasReady_ = false;
    int64_t stageStartMs_ = 0;
    int32_t connectMs_ = DefaultConnectMs;
    int32_t settleMs_ = DefaultSettleMs;

    // Telnet: what the server agreed to, and which settings it confirmed.
    TelnetDecoder decoder_;
    bool binaryOut_ = false;
    bool binaryIn_ = false;
    bool comPortAccepted_ = false;
    uint32_t settingsAsked_ = 0;     // a bit per setting command
    uint32_t settingsConfirmed_ = 0; // a bit per answer that matched
    bool settingsRefused_ = false;
    std::string refusal_;

    std::vector<uint8_t> out_; // encoded bytes not yet taken by the socket
    size_t outStart_ = 0;
    std::vector<uint8_t> held_; // data written before the line was set
    std::vector<uint8_t> in_;   // data bytes not yet read
    size_t inStart_ = 0;
    std::string error_;
};

// "38400 8N1": the settings as a person reads them.
std::string LineSettingsText(const SerialSettingTexts& texts);

} // namespace vx30
