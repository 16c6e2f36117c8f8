#include "platform/NetworkPort.h"

#include <chrono>
#include <cstring>

namespace vx30 {

using namespace telnet;

namespace {

// The COM-PORT-OPTION commands of a client; the server answers each with
// the command plus ServerOffset and the value it now has.
constexpr uint8_t SetBaudRate = 1;
constexpr uint8_t SetDataSize = 2;
constexpr uint8_t SetParity = 3;
constexpr uint8_t SetStopSize = 4;
constexpr uint8_t SetControl = 5;
constexpr uint8_t PurgeData = 12;
constexpr uint8_t ServerOffset = 100;
constexpr uint8_t PurgeReceiveBuffer = 1; // the server's bytes from the serial line
constexpr uint8_t NoFlowControl = 1;
constexpr uint8_t SuppressGoAhead = 3;

// More than this received and not read is a flood; the serial poll drops
// it as it would a driver's overflowing queue. Reading stops here, so the
// rest waits in the socket.
constexpr size_t InputLimit = 4096;
// Bytes the server does not take within this are a stuck connection.
constexpr size_t OutputLimit = 65536;
constexpr int32_t ReceiveChunk = 512;

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct LineRequest {
    uint32_t Baud = 0;
    uint8_t DataSize = 0;
    uint8_t Parity = 1;
    uint8_t StopSize = 1;
};

bool ReadLineRequest(const SerialSettingTexts& texts, LineRequest& request) {
    const std::string& baud = texts.BaudRateText;
    if (baud.empty() || baud.size() > 7 || baud.find_first_not_of("0123456789") != baud.npos) {
        return false;
    }
    request.Baud = static_cast<uint32_t>(std::stoul(baud));
    const std::string& data = texts.DataBitsText;
    if (data != "5" && data != "6" && data != "7" && data != "8") {
        return false;
    }
    request.DataSize = static_cast<uint8_t>(data[0] - '0');
    // RFC 2217 numbering: 1 none, 2 odd, 3 even, 4 mark; stop 1 one, 2 two, 3 one and a half.
    request.Parity = texts.ParityText == "Odd"    ? 2
                     : texts.ParityText == "Even" ? 3
                     : texts.ParityText == "Mark" ? 4
                                                  : 1;
    request.StopSize = texts.StopBitsText == "2 stop bits"     ? 2
                       : texts.StopBitsText == "1.5 stop bits" ? 3
                                                               : 1;
    return request.Baud > 0;
}

} // namespace

std::string LineSettingsText(const SerialSettingTexts& texts) {
    const char parity = texts.ParityText == "Odd"    ? 'O'
                        : texts.ParityText == "Even" ? 'E'
                        : texts.ParityText == "Mark" ? 'M'
                                                     : 'N';
    const char* stop = texts.StopBitsText == "2 stop bits"     ? "2"
                       : texts.StopBitsText == "1.5 stop bits" ? "1.5"
                                                               : "1";
    return texts.BaudRateText + " " + texts.DataBitsText + parity + stop;
}

NetworkPort::~NetworkPort() {
    Close();
}

bool NetworkPort::Fail(std::string reason) {
    error_ = std::move(reason);
    Close();
    return false;
}

bool NetworkPort::Open(const PortAddress& address, const SerialSettingTexts& texts) {
    Close();
    error_.clear();
    wasReady_ = false;
    address_ = address;
    texts_ = texts;
    LineRequest request;
    if (address.Kind == PortKind::Rfc2217 && !ReadLineRequest(texts, request)) {
        error_ = "no serial line can be set to " + LineSettingsText(texts);
        return false;
    }
    if (!ResolveHost(address.Host, address.Port, addresses_, error_)) {
        return false;
    }
    out_.reserve(1024);
    in_.reserve(InputLimit + ReceiveChunk);
    nextAddress_ = 0;
    if (!TryNextAddress()) {
        return false;
    }
    return true;
}

bool NetworkPort::TryNextAddress() {
    CloseSocket(socket_);
    socket_ = NoSocket;
    while (nextAddress_ < addresses_.size()) {
        SocketHandle socket = NoSocket;
        if (StartConnect(addresses_[nextAddress_++], socket, error_)) {
            socket_ = socket;
            stage_ = Stage::Connecting;
            stageStartMs_ = SteadyMilliseconds();
            return true;
        }
    }
    stage_ = Stage::Closed;
    return false;
}

void NetworkPort::Close() {
    CloseSocket(socket_);
    socket_ = NoSocket;
    stage_ = Stage::Closed;
    out_.clear();
    outStart_ = 0;
    in_.clear();
    inStart_ = 0;
    held_.clear();
    decoder_.Reset();
    binaryOut_ = binaryIn_ = comPortAccepted_ = settingsRefused_ = false;
    settingsAsked_ = settingsConfirmed_ = 0;
    refusal_.clear();
}

void NetworkPort::QueueOption(uint8_t verb, uint8_t option) {
    AppendTelnetOption(verb, option, out_);
}

void NetworkPort::StartSettling() {
    stage_ = Stage::Settling;
    stageStartMs_ = SteadyMilliseconds();
    QueueOption(Will, Binary);
    QueueOption(Do, Binary);
    QueueOption(Will, ComPortOption);
}

bool NetworkPort::PumpConnect() {
    std::string error;
    switch (CheckConnect(socket_, error)) {
    case ConnectProgress::Pending:
        if (SteadyMilliseconds() - stageStartMs_ >= connectMs_) {
            return Fail("connect: no answer from " + HostPortText(address_) + " within " +
                        std::to_string(connectMs_ / 1000) + " s");
        }
        return true;
    case ConnectProgress::Failed:
        // A name with an IPv6 and an IPv4 address: the other may listen.
        if (TryNextAddress()) {
            return true;
        }
        return Fail(error);
    case ConnectProgress::Connected:
        break;
    }
    if (address_.Kind == PortKind::Rfc2217) {
        StartSettling();
    } else {
        stage_ = Stage::Ready;
        wasReady_ = true;
    }
    return true;
}

bool NetworkPort::Flush() {
    if (stage_ == Stage::Connecting) {
        return true;
    }
    if (outStart_ < out_.size()) {
        int32_t sent = 0;
        if (!SendSome(socket_, out_.data() + outStart_,
                      static_cast<int32_t>(out_.size() - outStart_), sent, error_)) {
            return Fail(error_);
        }
        outStart_ += static_cast<size_t>(sent);
    }
    if (outStart_ == out_.size()) {
        out_.clear();
        outStart_ = 0;
    }
    return true;
}

bool NetworkPort::Receive() {
    if (stage_ == Stage::Connecting) {
        return true;
    }
    if (inStart_ == in_.size()) {
        in_.clear();
        inStart_ = 0;
    } else if (inStart_ > 0) {
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(inStart_));
        inStart_ = 0;
    }
    uint8_t chunk[ReceiveChunk];
    while (in_.size() < InputLimit) {
        int32_t received = 0;
        std::string error;
        const ReceiveResult result = ReceiveSome(socket_, chunk, ReceiveChunk, received, error);
        if (result == ReceiveResult::Closed) {
            return Fail("the server closed the connection");
        }
        if (result == ReceiveResult::Failed) {
            return Fail(error);
        }
        if (received == 0) {
            break;
        }
        if (address_.Kind == PortKind::Rfc2217) {
            decoder_.Feed(chunk, received, in_, *this);
        } else {
            in_.insert(in_.end(), chunk, chunk + received);
        }
    }
    return true;
}

bool NetworkPort::Pump() {
    if (socket_ == NoSocket) {
        return false;
    }
    if (stage_ == Stage::Connecting && !PumpConnect()) {
        return false;
    }
    if (!Receive()) {
        return false;
    }
    if (stage_ == Stage::Settling) {
        const std::string refused = "the server at " + HostPortText(address_) + " would not set " +
                                    LineSettingsText(texts_);
        if (settingsRefused_) {
            return Fail(refusal_.empty() ? refused : refusal_);
        }
        if (binaryOut_ && binaryIn_ && comPortAccepted_ && settingsAsked_ != 0 &&
            settingsConfirmed_ == settingsAsked_) {
            stage_ = Stage::Ready;
            wasReady_ = true;
            out_.insert(out_.end(), held_.begin(), held_.end());
            held_.clear();
        } else if (SteadyMilliseconds() - stageStartMs_ >= settleMs_) {
            return Fail(refused);
        }
    }
    return Flush();
}

void NetworkPort::OptionReceived(uint8_t verb, uint8_t option) {
    if (stage_ == Stage::Closed) {
        return;
    }
    if (option == Binary) {
        if (verb == Do) {
            binaryOut_ = true;
        } else if (verb == Will) {
            binaryIn_ = true;
        } else {
            settingsRefused_ = true;
            refusal_ = "the server at " + HostPortText(address_) + " would not pass binary data";
        }
        return;
    }
    if (option == ComPortOption) {
        if (verb == Do) {
            if (!comPortAccepted_) {
                comPortAccepted_ = true;
                LineRequest request;
                ReadLineRequest(texts_, request);
                const uint8_t baud[] = {SetBaudRate, static_cast<uint8_t>(request.Baud >> 24),
                                        static_cast<uint8_t>(request.Baud >> 16),
                                        static_cast<uint8_t>(request.Baud >> 8),
                                        static_cast<uint8_t>(request.Baud)};
                AppendTelnetSubnegotiation(ComPortOption, baud, sizeof baud, out_);
                const uint8_t settings[][2] = {{SetDataSize, request.DataSize},
                                               {SetParity, request.Parity},
                                               {SetStopSize, request.StopSize},
                                               {SetControl, NoFlowControl}};
                for (const auto& setting : settings) {
                    AppendTelnetSubnegotiation(ComPortOption, setting, 2, out_);
                }
                settingsAsked_ = (1u << SetBaudRate) | (1u << SetDataSize) | (1u << SetParity) |
                                 (1u << SetStopSize) | (1u << SetControl);
            }
        } else if (verb == Dont) {
            settingsRefused_ = true;
        }
        return;
    }
    // Everything else is declined, except going without go-ahead, which
    // costs nothing; a refusal is never answered, so no loop can start.
    if (verb == Do) {
        QueueOption(Wont, option);
    } else if (verb == Will) {
        QueueOption(option == SuppressGoAhead ? Do : Dont, option);
    }
}

void NetworkPort::SubnegotiationReceived(const uint8_t* bytes, int32_t n) {
    if (n < 2 || bytes[0] != ComPortOption || stage_ != Stage::Settling) {
        return; // line and modem state notices and the like
    }
    const uint8_t command = static_cast<uint8_t>(bytes[1] - ServerOffset);
    if (bytes[1] < ServerOffset || command < SetBaudRate || command > SetControl) {
        return;
    }
    LineRequest request;
    ReadLineRequest(texts_, request);
    const uint8_t* value = bytes + 2;
    const int32_t length = n - 2;
    bool matches = false;
    if (command == SetBaudRate) {
        matches =
            length >= 4 &&
            ((static_cast<uint32_t>(value[0]) << 24) | (static_cast<uint32_t>(value[1]) << 16) |
             (static_cast<uint32_t>(value[2]) << 8) | value[3]) == request.Baud;
    } else if (length >= 1) {
        const uint8_t wanted = command == SetDataSize   ? request.DataSize
                               : command == SetParity   ? request.Parity
                               : command == SetStopSize ? request.StopSize
                                                        : NoFlowControl;
        matches = value[0] == wanted;
    }
    if (matches) {
        settingsConfirmed_ |= 1u << command;
    } else {
        settingsRefused_ = true;
    }
}

bool NetworkPort::QueueStatus(SerialQueueStatus& status) {
    if (!Pump()) {
        return false;
    }
    status.OutputQueued = static_cast<int32_t>(out_.size() - outStart_ + held_.size());
    status.InputQueued = static_cast<int32_t>(in_.size() - inStart_);
    return true;
}

bool NetworkPort::Write(const uint8_t* bytes, int32_t n) {
    if (!Pump()) {
        return false;
    }
    if (n <= 0) {
        return true;
    }
    if (out_.size() - outStart_ + held_.size() + static_cast<size_t>(n) > OutputLimit) {
        return Fail("write: the server at " + HostPortText(address_) + " takes no more data");
    }
    std::vector<uint8_t>& queue = stage_ == Stage::Ready ? out_ : held_;
    if (address_.Kind == PortKind::Rfc2217) {
        AppendTelnetData(bytes, n, queue);
    } else {
        queue.insert(queue.end(), bytes, bytes + n);
    }
    return Flush();
}

bool NetworkPort::Read(uint8_t* buffer, int32_t n, int32_t& received) {
    received = 0;
    if (!Pump()) {
        return false;
    }
    const size_t available = in_.size() - inStart_;
    const size_t taken = n > 0 && static_cast<size_t>(n) < available ? static_cast<size_t>(n)
                                                                     : (n > 0 ? available : 0);
    if (taken > 0) {
        std::memcpy(buffer, in_.data() + inStart_, taken);
        inStart_ += taken;
    }
    received = static_cast<int32_t>(taken);
    return true;
}

bool NetworkPort::PurgeInput() {
    if (!Pump()) {
        return false;
    }
    // What has come through the network so far is dropped, as a driver
    // drops its queue; the server is asked to drop what it holds from the
    // line too.
    in_.clear();
    inStart_ = 0;
    if (address_.Kind == PortKind::Rfc2217 && stage_ == Stage::Ready) {
        const uint8_t purge[] = {PurgeData, PurgeReceiveBuffer};
        AppendTelnetSubnegotiation(ComPortOption, purge, sizeof purge, out_);
        return Flush();
    }
    return true;
}

} // namespace vx30
