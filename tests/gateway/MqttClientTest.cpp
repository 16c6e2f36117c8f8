// The MQTT connection alone against a real mosquitto on 127.0.0.1: what it
// tells its owner about acknowledgements when the broker or the traffic
// misbehaves.

#include "mqtt/MqttClient.h"
#include "BrokerProcess.h"
#include "TestSubscriber.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;

class Heard final : public mqtt::ClientListener {
public:
    void Connected() override { ++Connects; }
    void Disconnected(const std::string& reason, int64_t retryInMs) override {
        Reasons.push_back(reason);
        Delays.push_back(retryInMs);
    }
    void Delivered(int messageId) override { DeliveredIds.push_back(messageId); }
    void Refused(int messageId, const std::string& reason) override {
        RefusedIds.push_back(messageId);
        Refusals.push_back(reason);
    }

    int Connects = 0;
    std::vector<std::string> Reasons;
    std::vector<int64_t> Delays;
    std::vector<int> DeliveredIds;
    std::vector<int> RefusedIds;
    std::vector<std::string> Refusals;
};

mqtt::ClientSettings SettingsFor(const BrokerProcess& broker) {
    mqtt::ClientSettings settings;
    settings.Broker.Host = "127.0.0.1";
    settings.Broker.Port = broker.Port();
    settings.ClientId = "client-test";
    return settings;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ticks every 10 ms until condition holds or limit passes.
bool TickUntil(mqtt::Client& client, const std::function<bool()>& condition,
               std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        client.Tick(NowMs());
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Message ids are 16 bits: a message still unacknowledged when 65,535 more
// have been handed over meets its id again. The acknowledgements of the
// two can no longer be told apart, so none of them may count: the
// connection is given up (and everything unacknowledged sent again after
// the reconnect) rather than one taken for the other.
TEST(MqttClient, AMessageIdThatComesRoundWhileUnacknowledgedEndsTheConnection) {
    BrokerProcess broker;
    Heard heard;
    mqtt::Client client(SettingsFor(broker), heard);
    ASSERT_TRUE(TickUntil(
        client, [&] { return client.IsConnected(); }, 5s));
    // No tick in between: nothing is read, so nothing is acknowledged yet.
    const std::optional<int> first = client.Publish("wrap/first", "1", 1, false).MessageId;
    ASSERT_TRUE(first.has_value());
    std::optional<int> second;
    for (int k = 0; k < 70000 && !second; ++k) {
        const std::optional<int> sent = client.Publish("wrap/values", "v", 0, false).MessageId;
        ASSERT_TRUE(sent.has_value()) << k;
        if (*sent == *first - 1 || (*first == 1 && *sent == 65535)) {
            second = client.Publish("wrap/second", "2", 1, false).MessageId;
            break;
        }
    }
    EXPECT_FALSE(second.has_value()) << "the id " << *first << " was handed out twice";
    ASSERT_TRUE(TickUntil(
        client, [&] { return !heard.Reasons.empty(); }, 5s));
    EXPECT_NE(heard.Reasons.front().find("id came round again"), std::string::npos)
        << heard.Reasons.front();
    EXPECT_TRUE(heard.DeliveredIds.empty()) << "an acknowledgement of an id used twice counted";
    EXPECT_EQ(client.Unacknowledged(), 0u);
    // And the connection comes back for what is to be sent again.
    EXPECT_TRUE(TickUntil(
        client, [&] { return heard.Connects == 2; }, 5s));
}

// The ordinary case beside it: each acknowledgement names its message.
TEST(MqttClient, EachAcknowledgementNamesItsOwnMessage) {
    BrokerProcess broker;
    Heard heard;
    mqtt::Client client(SettingsFor(broker), heard);
    ASSERT_TRUE(TickUntil(
        client, [&] { return client.IsConnected(); }, 5s));
    std::vector<int> sent;
    for (int k = 0; k < 20; ++k) {
        client.Publish("plain/values", "v", 0, false);
        const std::optional<int> id =
            client.Publish("plain/events", std::to_string(k), 1, false).MessageId;
        ASSERT_TRUE(id.has_value());
        sent.push_back(*id);
    }
    ASSERT_TRUE(TickUntil(
        client, [&] { return heard.DeliveredIds.size() == sent.size(); }, 5s));
    std::vector<int> delivered = heard.DeliveredIds;
    std::sort(delivered.begin(), delivered.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(delivered, sent);
    EXPECT_EQ(client.Unacknowledged(), 0u);
    EXPECT_TRUE(heard.Reasons.empty());
}

// A broker that takes every connection and drops it at once: each drop
// counts as a failed attempt, and the delays grow as they would for a
// broker that cannot be reached.
class DroppingBroker {
public:
    DroppingBroker() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~DroppingBroker() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    DroppingBroker(const DroppingBroker&) = delete;
    DroppingBroker& operator=(const DroppingBroker&) = delete;

    int Port() const { return port_; }

private:
    void Serve() {
        while (!stop_) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                return;
            }
            // The CONNECT: its protocol level follows the name "MQTT".
            std::string received;
            char buffer[512];
            timeval wait{2, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            while (received.find("MQTT") == std::string::npos ||
                   received.size() < received.find("MQTT") + 5) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                received.append(buffer, static_cast<size_t>(n));
            }
            const size_t name = received.find("MQTT");
            const bool v5 =
                name != std::string::npos && name + 4 < received.size() && received[name + 4] == 5;
            const unsigned char v5Connack[] = {0x20, 0x03, 0x00, 0x00, 0x00};
            const unsigned char v3Connack[] = {0x20, 0x02, 0x00, 0x00};
            if (v5) {
                ::send(connection, v5Connack, sizeof v5Connack, MSG_NOSIGNAL);
            } else {
                ::send(connection, v3Connack, sizeof v3Connack, MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(MqttClient, ConnectionsDroppedAtOnceDoNotStartTheDelaysOver) {
    DroppingBroker broker;
    Heard heard;
    mqtt::ClientSettings settings;
    settings.Broker.Host = "127.0.0.1";
    settings.Broker.Port = broker.Port();
    settings.ClientId = "client-test";
    mqtt::Client client(settings, heard);
    ASSERT_TRUE(TickUntil(
        client, [&] { return heard.Delays.size() == 3; }, 15s));
    EXPECT_EQ(heard.Connects, 3) << "each attempt was let in";
    EXPECT_EQ(heard.Delays, (std::vector<int64_t>{1000, 2000, 4000}));
}

// MQTT 5 lets the broker say what it will not take: a message larger than
// its maximum packet is never sent (the broker would end the connection
// over it), and one it drops is answered with a reason, not taken as
// delivered. Either way the connection and the other messages go on.
struct LimitCase {
    const char* Case;
    const char* Setting;
    bool RefusedBeforeSending; // else: refused in the acknowledgement
};

class BrokerLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(BrokerLimits, ALargeMessageIsRefusedAndTheConnectionGoesOn) {
    BrokerProcess broker({}, GetParam().Setting);
    Heard heard;
    mqtt::Client client(SettingsFor(broker), heard);
    ASSERT_TRUE(TickUntil(
        client, [&] { return client.IsConnected(); }, 5s))
        << broker.Log();
    const std::string large(3000, 'x');
    const mqtt::Publication big = client.Publish("limits/large", large, 1, false);
    const mqtt::Publication small = client.Publish("limits/small", "s", 1, false);
    ASSERT_TRUE(small.MessageId.has_value());
    if (GetParam().RefusedBeforeSending) {
        EXPECT_TRUE(big.TooLarge);
        EXPECT_FALSE(big.MessageId.has_value());
        EXPECT_EQ(client.BrokerMaximumPacket(), 1500u);
    } else {
        ASSERT_TRUE(big.MessageId.has_value());
        ASSERT_TRUE(TickUntil(
            client, [&] { return !heard.RefusedIds.empty(); }, 5s));
        EXPECT_EQ(heard.RefusedIds, std::vector<int>{*big.MessageId});
        EXPECT_NE(heard.Refusals.front().find("too large"), std::string::npos)
            << heard.Refusals.front();
    }
    ASSERT_TRUE(TickUntil(
        client,
        [&] {
            return std::find(heard.DeliveredIds.begin(), heard.DeliveredIds.end(),
                             *small.MessageId) != heard.DeliveredIds.end();
        },
        5s));
    client.Tick(NowMs());
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(heard.Reasons.empty()) << heard.Reasons.front();
    if (big.MessageId) {
        EXPECT_EQ(std::count(heard.DeliveredIds.begin(), heard.DeliveredIds.end(), *big.MessageId),
                  0)
            << "a dropped message counted as delivered";
    }
}

INSTANTIATE_TEST_SUITE_P(
    MqttClient, BrokerLimits,
    testing::Values(LimitCase{"MaximumPacketSize", "max_packet_size 1500", true},
                    LimitCase{"MessageSizeLimit", "message_size_limit 1500", false}),
    [](const testing::TestParamInfo<LimitCase>& tested) { return std::string(tested.param.Case); });

} // namespace
} // namespace vx30::gateway::test
