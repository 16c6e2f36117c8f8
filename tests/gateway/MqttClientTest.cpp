// The MQTT connection alone against a real mosquitto on 127.0.0.1: what it
// tells its owner about acknowledgements when the broker or the traffic
// misbehaves.

#include "mqtt/MqttClient.h"
#include "BrokerProcess.h"
#include "TestSubscriber.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    void Disconnected(const std::string& reason, int64_t /*retryInMs*/) override {
        Reasons.push_back(reason);
    }
    void Delivered(int messageId) override { DeliveredIds.push_back(messageId); }

    int Connects = 0;
    std::vector<std::string> Reasons;
    std::vector<int> DeliveredIds;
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
    const std::optional<int> first = client.Publish("wrap/first", "1", 1, false);
    ASSERT_TRUE(first.has_value());
    std::optional<int> second;
    for (int k = 0; k < 70000 && !second; ++k) {
        const std::optional<int> sent = client.Publish("wrap/values", "v", 0, false);
        ASSERT_TRUE(sent.has_value()) << k;
        if (*sent == *first - 1 || (*first == 1 && *sent == 65535)) {
            second = client.Publish("wrap/second", "2", 1, false);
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
        const std::optional<int> id = client.Publish("plain/events", std::to_string(k), 1, false);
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

} // namespace
} // namespace vx30::gateway::test
