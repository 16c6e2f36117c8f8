#include "platform/LinePort.h"
#include "platform/NetworkPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx30 {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr uint8_t Iac = 255;

// A listening socket on a free loopback port.
class Listener {
public:
    explicit Listener(bool ipv6 = false) {
        fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (ipv6) {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_loopback;
            ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
        ok_ = ok_ && ::listen(fd_, 4) == 0;
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
        port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    }
    ~Listener() { Stop(); }
    void Stop() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    bool Ok() const { return ok_; }
    uint16_t Port() const { return port_; }
    // Waits up to 5 s for a client.
    int Accept() {
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0) {
            return -1;
        }
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    uint16_t port_ = 0;
};

// Calls the port until done says so or 5 s pass; false on the time-out.
bool PumpUntil(NetworkPort& port, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        SerialQueueStatus status;
        port.QueueStatus(status);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

Bytes ReadAll(NetworkPort& port, size_t wanted) {
    Bytes got;
    PumpUntil(port, [&] {
        SerialQueueStatus status;
        if (!port.QueueStatus(status)) {
            return true;
        }
        uint8_t buffer[256];
        int32_t received = 0;
        if (status.InputQueued > 0 && port.Read(buffer, status.InputQueued, received)) {
            got.insert(got.end(), buffer, buffer + received);
        }
        return got.size() >= wanted;
    });
    return got;
}

// Reads from a socket until wanted bytes came or 5 s passed.
Bytes ReceiveFrom(int fd, size_t wanted) {
    Bytes got;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (got.size() < wanted && Clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) {
            continue;
        }
        uint8_t buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

PortAddress Address(PortKind kind, const char* host, uint16_t port) {
    return {kind, host, port};
}

TEST(NetworkPortRaw, BytesGoBothWaysUnchanged) {
    Listener listener;
    ASSERT_TRUE(listener.Ok());
    NetworkPort port;
    ASSERT_TRUE(port.Open(Address(PortKind::RawTcp, "127.0.0.1", listener.Port()), {}));
    const int server = listener.Accept();
    ASSERT_GE(server, 0);
    ASSERT_TRUE(PumpUntil(port, [&] { return port.Ready(); })) << port.ErrorText();

    const Bytes frame{0x06, 0x22, Iac, 0x00, Iac, Iac, 0x7E};
    ASSERT_TRUE(port.Write(frame.data(), static_cast<int32_t>(frame.size())));
    EXPECT_EQ(ReceiveFrom(server, frame.size()), frame);

    const Bytes reply{Iac, 0x01, 0x02, Iac};
    ASSERT_EQ(::send(server, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
    EXPECT_EQ(ReadAll(port, reply.size()), reply);
    ::close(server);
}

TEST(NetworkPortRaw, CountsWhatArrivedBeforeItIsRead) {
    Listener listener;
    NetworkPort port;
    ASSERT_TRUE(port.Open(Address(PortKind::RawTcp, "127.0.0.1", listener.Port()), {}));
    const int server = listener.Accept();
    ASSERT_GE(server, 0);
    const Bytes reply(40, 0x33);
    ASSERT_EQ(::send(server, reply.data(), reply.size(), 0), 40);
    SerialQueueStatus status;
    ASSERT_TRUE(
        PumpUntil(port, [&] { return port.QueueStatus(status) && status.InputQueued == 40; }));
    EXPECT_EQ(status.OutputQueued, 0);
    ASSERT_TRUE(port.PurgeInput());
    ASSERT_TRUE(port.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 0);
    ::close(server);
}

TEST(NetworkPortRaw, ReachesAnIpv6Loopback) {
    Listener listener(true);
    if (!listener.Ok()) {
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    }
    LinePort port;
    SerialSettingTexts texts;
    texts.PortName = "tcp://[::1]:" + std::to_string(listener.Port());
    ASSERT_TRUE(port.Open(texts)) << port.OpenFailureText();
    const int server = listener.Accept();
    ASSERT_GE(server, 0);
    ASSERT_TRUE(PumpUntil(port.Network(), [&] { return port.Network().Ready(); }));
    ::close(server);
}

struct FailureCase {
    const char* Case;
    // Makes the failure happen on a listener the port has connected to
    // (the accepted socket given), or -1 for a port nobody listens on.
    std::function<void(int)> Server;
    const char* Text;
};

class NetworkPortFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Each way a connection ends is one line that says why, and the port is
// closed, as a serial port that has gone away.
TEST_P(NetworkPortFailureTest, EndsTheConnectionWithItsReason) {
    const FailureCase& c = GetParam();
    Listener listener;
    uint16_t portNumber = listener.Port();
    if (!c.Server) {
        listener.Stop(); // nobody listens there now
    }
    LinePort port;
    SerialSettingTexts texts;
    texts.PortName = "tcp://127.0.0.1:" + std::to_string(portNumber);
    ASSERT_TRUE(port.Open(texts));
    int server = -1;
    if (c.Server) {
        server = listener.Accept();
        ASSERT_GE(server, 0);
        ASSERT_TRUE(PumpUntil(port.Network(), [&] { return port.Network().Ready(); }));
        c.Server(server);
    }
    ASSERT_TRUE(PumpUntil(port.Network(), [&] { return !port.IsOpen(); }));
    EXPECT_TRUE(port.Lost());
    EXPECT_NE(port.LossText().find(c.Text), std::string::npos) << port.LossText();
    EXPECT_NE(port.LossText().find(texts.PortName), std::string::npos) << port.LossText();
    EXPECT_EQ(port.LossText().find('\n'), std::string::npos);
    if (server >= 0) {
        ::close(server);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, NetworkPortFailureTest,
    ::testing::Values(FailureCase{"Refused", nullptr, "connect: Connection refused"},
                      FailureCase{"ClosedByServer", [](int fd) { ::shutdown(fd, SHUT_RDWR); },
                                  "is gone: the server closed the connection"},
                      FailureCase{"Reset",
                                  [](int fd) {
                                      // A linger of zero makes close send a reset.
                                      linger hard{1, 0};
                                      setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                                      ::close(fd);
                                  },
                                  "is gone: read: Connection reset by peer"}),
    [](const auto& row) { return std::string(row.param.Case); });

TEST(LinePort, BadAddressFailsAtOpenWithTheReason) {
    LinePort port;
    SerialSettingTexts texts;
    texts.PortName = "tcp://127.0.0.1";
    ASSERT_FALSE(port.Open(texts));
    EXPECT_EQ(port.OpenFailureText(), "tcp://127.0.0.1: the address needs a port (HOST:PORT)");
    EXPECT_FALSE(port.IsOpen());
}

TEST(LinePort, ADeviceNameStillOpensADevice) {
    LinePort port;
    SerialSettingTexts texts;
    texts.PortName = "/dev/null";
    ASSERT_FALSE(port.Open(texts));
    EXPECT_FALSE(port.IsNetwork());
    EXPECT_EQ(port.OpenFailureText(), "/dev/null is not a serial port");
}

// An RFC 2217 access server written for the test: it answers the client's
// option requests as scripted and confirms each line setting it is asked
// for with the value asked, unless told to refuse.
class FakeAccessServer {
public:
    enum class Behaviour { Agree, RefuseComPort, Silent, WrongBaud };

    FakeAccessServer(Listener& listener, Behaviour behaviour)
        : thread_([this, &listener, behaviour] { Run(listener, behaviour); }) {}
    ~FakeAccessServer() {
        stop_ = true;
        thread_.join();
    }
    // Data bytes received (0xFF doubling undone), and what the client asked.
    Bytes Data() {
        std::lock_guard<std::mutex> lock(mutex_);
        return data_;
    }
    std::vector<Bytes> Settings() {
        std::lock_guard<std::mutex> lock(mutex_);
        return settings_;
    }
    void Send(const Bytes& wire) {
        std::lock_guard<std::mutex> lock(mutex_);
        toSend_.insert(toSend_.end(), wire.begin(), wire.end());
    }

private:
    void Run(Listener& listener, Behaviour behaviour) {
        const int fd = listener.Accept();
        if (fd < 0) {
            return;
        }
        Bytes pending;
        while (!stop_) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!toSend_.empty()) {
                    ::send(fd, toSend_.data(), toSend_.size(), MSG_NOSIGNAL);
                    toSend_.clear();
                }
            }
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 10) <= 0) {
                continue;
            }
            uint8_t buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            pending.insert(pending.end(), buffer, buffer + n);
            Bytes answer = Take(pending, behaviour);
            if (!answer.empty() && behaviour != Behaviour::Silent) {
                ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
        ::close(fd);
    }

    // Takes whole sequences off the front of pending; returns the answers.
    Bytes Take(Bytes& pending, Behaviour behaviour) {
        Bytes answer;
        size_t i = 0;
        std::lock_guard<std::mutex> lock(mutex_);
        while (i < pending.size()) {
            if (pending[i] != Iac) {
                data_.push_back(pending[i++]);
                continue;
            }
            if (i + 1 >= pending.size()) {
                break;
            }
            const uint8_t command = pending[i + 1];
            if (command == Iac) {
                data_.push_back(Iac);
                i += 2;
            } else if (command >= 251 && command <= 254) {
                if (i + 2 >= pending.size()) {
                    break;
                }
                const uint8_t option = pending[i + 2];
                if (command == 251 && option == 44) { // WILL COM-PORT-OPTION
                    answer.insert(
                        answer.end(),
                        {Iac,
                         static_cast<uint8_t>(behaviour == Behaviour::RefuseComPort ? 254 : 253),
                         44});
                } else if (command == 251 && option == 0) { // WILL BINARY
                    answer.insert(answer.end(), {Iac, 253, 0});
                } else if (command == 253 && option == 0) { // DO BINARY
                    answer.insert(answer.end(), {Iac, 251, 0});
                }
                i += 3;
            } else if (command == 250) { // SB ... IAC SE
                size_t end = i + 2;
                Bytes body;
                while (end + 1 < pending.size() &&
                       !(pending[end] == Iac && pending[end + 1] == 240)) {
                    if (pending[end] == Iac && pending[end + 1] == Iac) {
                        ++end;
                    }
                    body.push_back(pending[end++]);
                }
                if (end + 1 >= pending.size()) {
                    break;
                }
                i = end + 2;
                if (body.size() >= 2 && body[0] == 44) {
                    settings_.push_back(body);
                    Bytes reply{Iac, 250, 44, static_cast<uint8_t>(body[1] + 100)};
                    Bytes value(body.begin() + 2, body.end());
                    if (behaviour == Behaviour::WrongBaud && body[1] == 1) {
                        value = {0, 0, 0x25, 0x80}; // 9600
                    }
                    for (uint8_t byte : value) {
                        reply.push_back(byte);
                        if (byte == Iac) {
                            reply.push_back(Iac);
                        }
                    }
                    reply.insert(reply.end(), {Iac, 240});
                    answer.insert(answer.end(), reply.begin(), reply.end());
                }
            } else {
                i += 2;
            }
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
        return answer;
    }

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    Bytes data_;
    Bytes toSend_;
    std::vector<Bytes> settings_;
    std::thread thread_;
};

TEST(NetworkPortRfc2217, SetsTheLineThenCarriesEveryByteValue) {
    Listener listener;
    FakeAccessServer server(listener, FakeAccessServer::Behaviour::Agree);
    NetworkPort port;
    ASSERT_TRUE(port.Open(Address(PortKind::Rfc2217, "127.0.0.1", listener.Port()), {}));
    // Written before the line is set: held back until it is.
    const Bytes early{0x06, Iac, 0x01};
    ASSERT_TRUE(port.Write(early.data(), static_cast<int32_t>(early.size())));
    ASSERT_TRUE(PumpUntil(port, [&] { return port.Ready() || !port.IsOpen(); }));
    ASSERT_TRUE(port.Ready()) << port.ErrorText();
    const std::vector<Bytes> asked{
        {44, 1, 0, 0, 0x96, 0x00}, {44, 2, 8}, {44, 3, 1}, {44, 4, 1}, {44, 5, 1}};
    EXPECT_EQ(server.Settings(), asked);

    Bytes all(early);
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<uint8_t>(i));
    }
    ASSERT_TRUE(port.Write(all.data() + early.size(), 256));
    ASSERT_TRUE(PumpUntil(port, [&] { return server.Data().size() >= all.size(); }));
    EXPECT_EQ(server.Data(), all);

    // Coming back: doubled 0xFF undone, a notice between the data dropped.
    server.Send({0x10, Iac, Iac, Iac, 250, 44, 107, 0x30, Iac, 240, 0x11, Iac, Iac});
    EXPECT_EQ(ReadAll(port, 4), (Bytes{0x10, Iac, 0x11, Iac}));
}

TEST(NetworkPortRfc2217, PurgeAsksTheServerToDropItsInput) {
    Listener listener;
    FakeAccessServer server(listener, FakeAccessServer::Behaviour::Agree);
    NetworkPort port;
    ASSERT_TRUE(port.Open(Address(PortKind::Rfc2217, "127.0.0.1", listener.Port()), {}));
    ASSERT_TRUE(PumpUntil(port, [&] { return port.Ready() || !port.IsOpen(); }));
    ASSERT_TRUE(port.PurgeInput());
    ASSERT_TRUE(PumpUntil(port, [&] { return server.Settings().size() == 6; }));
    EXPECT_EQ(server.Settings().back(), (Bytes{44, 12, 1}));
}

struct RefusalCase {
    const char* Case;
    FakeAccessServer::Behaviour Behaviour;
};

class NetworkPortRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NetworkPortRefusalTest, IsOneClearLine) {
    Listener listener;
    FakeAccessServer server(listener, GetParam().Behaviour);
    LinePort port;
    SerialSettingTexts texts;
    texts.PortName = "rfc2217://127.0.0.1:" + std::to_string(listener.Port());
    port.Network().SetTimeouts(3000, 500);
    ASSERT_TRUE(port.Open(texts));
    ASSERT_TRUE(PumpUntil(port.Network(), [&] { return !port.IsOpen(); }));
    EXPECT_FALSE(port.Network().WasReady());
    EXPECT_EQ(port.LossText(), "the server at 127.0.0.1:" + std::to_string(listener.Port()) +
                                   " would not set 38400 8N1");
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NetworkPortRefusalTest,
    ::testing::Values(RefusalCase{"RefusesTheOption", FakeAccessServer::Behaviour::RefuseComPort},
                      RefusalCase{"NeverAnswers", FakeAccessServer::Behaviour::Silent},
                      RefusalCase{"SetsAnotherSpeed", FakeAccessServer::Behaviour::WrongBaud}),
    [](const auto& row) { return std::string(row.param.Case); });

TEST(NetworkPortRfc2217, AsksForTheSettingsOfTheWindow) {
    Listener listener;
    FakeAccessServer server(listener, FakeAccessServer::Behaviour::Agree);
    NetworkPort port;
    SerialSettingTexts texts;
    texts.BaudRateText = "9600";
    texts.DataBitsText = "7";
    texts.ParityText = "Even";
    texts.StopBitsText = "2 stop bits";
    ASSERT_TRUE(port.Open(Address(PortKind::Rfc2217, "127.0.0.1", listener.Port()), texts));
    ASSERT_TRUE(PumpUntil(port, [&] { return port.Ready() || !port.IsOpen(); }));
    const std::vector<Bytes> asked{
        {44, 1, 0, 0, 0x25, 0x80}, {44, 2, 7}, {44, 3, 3}, {44, 4, 2}, {44, 5, 1}};
    EXPECT_EQ(server.Settings(), asked);
}

TEST(NetworkPort, ConnectTimesOutWithinItsLimit) {
    // A listener whose backlog is full leaves further connects unanswered
    // on Linux, like a host that drops the packets.
    Listener listener;
    std::vector<NetworkPort> fillers(8);
    for (NetworkPort& filler : fillers) {
        filler.Open(Address(PortKind::RawTcp, "127.0.0.1", listener.Port()), {});
    }
    NetworkPort port;
    port.SetTimeouts(400, 400);
    ASSERT_TRUE(port.Open(Address(PortKind::RawTcp, "127.0.0.1", listener.Port()), {}));
    for (NetworkPort& filler : fillers) {
        SerialQueueStatus status;
        filler.QueueStatus(status);
    }
    const auto begun = Clock::now();
    PumpUntil(port, [&] { return port.Ready() || !port.IsOpen(); });
    if (port.Ready()) {
        GTEST_SKIP() << "this system answered the connect after all";
    }
    EXPECT_NE(port.ErrorText().find("connect: no answer"), std::string::npos) << port.ErrorText();
    EXPECT_LT(Clock::now() - begun, std::chrono::seconds(4));
}

} // namespace
} // namespace vx30
