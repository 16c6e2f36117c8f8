// Home Assistant's view of the gateway as it runs in the field: vx30ctl
// gateway against real vx30-sim processes and a real mosquitto broker on
// 127.0.0.1, with controllers moved between ports, replaced while the
// gateway was stopped, and a broker that still holds per-entity configs.

#include "GatewayRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;
using ctl::test::CtlProcess;

std::string DeviceTopic(const std::string& id) {
    return "homeassistant/device/" + id + "/config";
}

// What a subscriber that comes now finds retained on a topic ("" when
// nothing).
std::string Retained(int port, const std::string& topic) {
    TestSubscriber fresh(port, topic);
    WaitUntil([&] { return fresh.Subscribed(); }, 3s);
    // Retained messages come right after the subscription.
    WaitUntil([&] { return !fresh.Last(topic).empty(); }, 1500ms);
    return fresh.Last(topic);
}

// The controller name a device config's topics are those of.
std::string PortOf(const std::string& config) {
    const Json document = Json::parse(config, nullptr, false);
    if (!document.is_object()) {
        return "";
    }
    const std::string status = document.at("availability").at(1).at("topic");
    return status.substr(5, status.size() - 5 - 7);
}

bool IdentityIs(const TestSubscriber& subscriber, const std::string& name,
                const std::string& barCode) {
    const Json identity =
        Json::parse(subscriber.Last("vx30/" + name + "/identity"), nullptr, false);
    return identity.is_object() && identity.value("barcode", "") == barCode;
}

size_t EmptyPayloadsOn(const TestSubscriber& subscriber, const std::string& topic) {
    size_t count = 0;
    for (const Received& message : subscriber.On(topic)) {
        count += message.Payload.empty() ? 1 : 0;
    }
    return count;
}

// Two controllers swapped between ports while the gateway runs keep both
// their devices; a controller replaced while the gateway was stopped takes
// its old device away; bar codes that differ only in punctuation are two
// devices.
TEST(HomeAssistantEndToEnd, SwappedAndReplacedControllersKeepTheRightDevices) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port());
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    const std::vector<std::string> names = {"gen-a", "gen-b", "gen-c", "gen-d"};
    const std::vector<std::string> barCodes = {BarCodeOf(0), BarCodeOf(1), "VX30 2406001",
                                               "VX30-2406001"};
    for (size_t i = 0; i < names.size(); ++i) {
        sims.Start(i, barCodes[i]);
    }
    const std::vector<std::string> ids = {"vx30_" + BarCodeOf(0), "vx30_" + BarCodeOf(1),
                                          "vx30_VX30_202406001", "vx30_VX30_2D2406001"};
    {
        CtlProcess gateway(GatewayArguments(broker, names, sims, folder));
        for (size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(WaitUntil(
                [&] { return PortOf(subscriber.Last(DeviceTopic(ids[i]))) == names[i]; }, 10s))
                << names[i] << "\n"
                << gateway.Err();
        }

        // gen-a and gen-b swapped: each port reads the other's bar code.
        sims.Kill(0);
        sims.Kill(1);
        sims.Start(0, barCodes[1]);
        sims.Start(1, barCodes[0]);
        ASSERT_TRUE(WaitUntil(
            [&] {
                return IdentityIs(subscriber, "gen-a", barCodes[1]) &&
                       IdentityIs(subscriber, "gen-b", barCodes[0]);
            },
            20s))
            << gateway.Err();
        gateway.Signal(SIGTERM);
        EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
    }

    // gen-c replaced while the gateway was stopped.
    sims.Kill(2);
    sims.Start(2, "VX3099999999");
    CtlProcess gateway(GatewayArguments(broker, names, sims, folder));
    ASSERT_TRUE(WaitUntil([&] { return IdentityIs(subscriber, "gen-c", "VX3099999999"); }, 10s))
        << gateway.Err();
    // The device of the controller that left stays only as long as a swap
    // may take to come back (30 s), then goes.
    EXPECT_TRUE(
        WaitUntil([&] { return EmptyPayloadsOn(subscriber, DeviceTopic(ids[2])) > 0; }, 45s))
        << gateway.Err();
    std::this_thread::sleep_for(2s);

    EXPECT_EQ(PortOf(Retained(broker.Port(), DeviceTopic(ids[0]))), "gen-b");
    EXPECT_EQ(PortOf(Retained(broker.Port(), DeviceTopic(ids[1]))), "gen-a");
    EXPECT_EQ(PortOf(Retained(broker.Port(), DeviceTopic("vx30_VX3099999999"))), "gen-c");
    EXPECT_EQ(Retained(broker.Port(), DeviceTopic(ids[2])), "");
    EXPECT_EQ(PortOf(Retained(broker.Port(), DeviceTopic(ids[3]))), "gen-d");
    for (const size_t i : {size_t{0}, size_t{1}, size_t{3}}) {
        EXPECT_EQ(EmptyPayloadsOn(subscriber, DeviceTopic(ids[i])), 0u)
            << ids[i] << ": a live controller's device was removed";
    }
}

// A broker that holds the per-entity configs of an earlier version: the
// gateway moves them over to one device config in Home Assistant's order
// (the migration payload on every old topic, the device config, the old
// topics emptied), so that Home Assistant keeps the entities and history.
TEST(HomeAssistantEndToEnd, PerEntityConfigsOnTheBrokerMoveToTheDeviceConfig) {
    support::TempFolder folder;
    BrokerProcess broker;
    const std::string node = "vx30_" + BarCodeOf(0);
    const std::vector<std::pair<std::string, std::string>> oldEntities = {
        {"sensor", "engine_speed"},       {"sensor", "coolant_temperature"},
        {"sensor", "keyswitch_battery"},  {"sensor", "battery"},
        {"sensor", "boost_pressure"},     {"sensor", "oil_pressure"},
        {"sensor", "intake_temperature"}, {"sensor", "engine_load"},
        {"sensor", "accelerator_pedal"},  {"sensor", "fuel_rate"},
        {"sensor", "engine_hours"},       {"sensor", "vehicle_speed"},
        {"sensor", "trip_distance"},      {"sensor", "total_distance"},
        {"sensor", "fuel_level"},         {"sensor", "estimated_range"},
        {"binary_sensor", "link"},        {"binary_sensor", "adtc_alert"},
        {"sensor", "adtc_count"}};
    std::vector<std::string> oldTopics;
    {
        TestSubscriber earlier(broker.Port(), "homeassistant/#");
        ASSERT_TRUE(WaitUntil([&] { return earlier.Subscribed(); }, 3s));
        for (const auto& [component, key] : oldEntities) {
            oldTopics.push_back("homeassistant/" + component + "/" + node + "/" + key + "/config");
            const Json config = {
                {"name", key},
                {"unique_id", node + "_" + key},
                {"availability",
                 {{{"topic", "vx30/gateway/test-gw/status"}}, {{"topic", "vx30/gen-a/status"}}}},
                {"availability_mode", "all"},
                {"device",
                 {{"identifiers", {node}},
                  {"name", "gen-a"},
                  {"serial_number", BarCodeOf(0)},
                  {"sw_version", "2.10"}}}};
            earlier.Publish(oldTopics.back(), config.dump(), true);
        }
        ASSERT_TRUE(WaitUntil(
            [&] { return CountWithPrefix(earlier, "homeassistant/", false) == oldTopics.size(); },
            3s));
    }

    TestSubscriber subscriber(broker.Port());
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    CtlProcess gateway(GatewayArguments(broker, {"gen-a"}, sims, folder));
    const std::string deviceTopic = DeviceTopic(node);
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string& topic : oldTopics) {
                if (EmptyPayloadsOn(subscriber, topic) == 0) {
                    return false;
                }
            }
            return true;
        },
        10s))
        << gateway.Err();

    // The order Home Assistant asks for, seen by one subscriber of the
    // broker: every old topic's migration payload, then the device config,
    // then every old topic emptied.
    const std::vector<Received> messages = subscriber.Messages();
    const size_t none = messages.size();
    size_t lastMigrated = 0;
    size_t firstEmptied = none;
    size_t migratedCount = 0;
    for (size_t k = 0; k < messages.size(); ++k) {
        if (messages[k].Retained || messages[k].Topic.find("/" + node + "/") == std::string::npos) {
            continue;
        }
        const Json payload = Json::parse(messages[k].Payload, nullptr, false);
        if (payload.is_object() && payload.value("migrate_discovery", false)) {
            lastMigrated = k;
            ++migratedCount;
        } else if (messages[k].Payload.empty()) {
            firstEmptied = std::min(firstEmptied, k);
        }
    }
    EXPECT_EQ(migratedCount, oldTopics.size());
    ASSERT_NE(firstEmptied, none);
    EXPECT_LT(lastMigrated, firstEmptied);
    bool deviceBetween = false;
    for (size_t k = lastMigrated + 1; k < firstEmptied; ++k) {
        deviceBetween = deviceBetween || messages[k].Topic == deviceTopic;
    }
    EXPECT_TRUE(deviceBetween) << "the device config comes between the migration and the clearing";
    // The broker keeps the device config and none of the old ones; the
    // device has the old unique ids.
    const Json device = Json::parse(Retained(broker.Port(), deviceTopic), nullptr, false);
    ASSERT_TRUE(device.is_object());
    EXPECT_EQ(device.at("cmps").at("engine_speed").at("unique_id"), node + "_engine_speed");
    TestSubscriber later(broker.Port(), "homeassistant/#");
    ASSERT_TRUE(WaitUntil([&] { return later.Subscribed(); }, 3s));
    std::this_thread::sleep_for(1s);
    for (const Received& kept : later.Messages()) {
        EXPECT_EQ(kept.Topic.rfind("homeassistant/device/", 0), 0u) << kept.Topic;
    }
}

// Changes of each entity's state over consecutive messages, summed: what
// Home Assistant's recorder writes a row for.
size_t StateChanges(const std::vector<Json>& states) {
    size_t changes = 0;
    for (size_t k = 1; k < states.size(); ++k) {
        for (const auto& [key, value] : states[k].items()) {
            changes += states[k - 1].contains(key) && states[k - 1].at(key) != value ? 1 : 0;
        }
    }
    return changes;
}

// The sixteen meter values of a values payload as the old templates read
// them: by the gauges' item rows.
Json GaugeTexts(const Json& values) {
    static constexpr int Rows[] = {41, 19, 26, 30, 12, 11, 14, 6, 5, 38, 45, 4, 43, 44, 8, 66};
    Json texts = Json::object();
    for (int row : Rows) {
        texts[std::to_string(row)] = values.at("items").at(row - 1).at("value");
    }
    return texts;
}

// A minute of one controller: the values topic at the poll rate, Home
// Assistant's state topic when a value moves by its display step and at
// least every --ha-interval seconds.
TEST(HomeAssistantEndToEnd, TheStateTopicKeepsTheRecorderSmall) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port(), "vx30/gen-a/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    std::vector<std::string> arguments = GatewayArguments(broker, {"gen-a"}, sims, folder);
    arguments.insert(arguments.end(), {"--ha-interval", "10"});
    CtlProcess gateway(arguments);
    ASSERT_TRUE(WaitUntil([&] { return !subscriber.On("vx30/gen-a/state").empty(); }, 10s))
        << gateway.Err();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(60s);

    std::vector<Json> values;
    for (const Received& message : subscriber.On("vx30/gen-a/values")) {
        if (message.At >= start) {
            values.push_back(GaugeTexts(Json::parse(message.Payload)));
        }
    }
    std::vector<Json> states;
    std::vector<std::chrono::steady_clock::time_point> stateTimes;
    for (const Received& message : subscriber.On("vx30/gen-a/state")) {
        if (message.At >= start) {
            states.push_back(Json::parse(message.Payload));
            stateTimes.push_back(message.At);
        }
    }
    const size_t before = StateChanges(values);
    const size_t after = StateChanges(states);
    std::printf("a minute of one controller: %zu values messages, %zu state changes a minute "
                "(%zu a day) read from them; %zu state messages, %zu state changes a minute "
                "(%zu a day)\n",
                values.size(), before, before * 1440, states.size(), after, after * 1440);
    for (const auto& [key, value] : states.back().items()) {
        std::vector<Json> one;
        for (const Json& state : states) {
            one.push_back({{key, state.at(key)}});
        }
        std::printf("  %s: %zu changes a minute, now %s\n", key.c_str(), StateChanges(one),
                    value.dump().c_str());
    }
    EXPECT_GE(values.size(), 100u) << "the values topic keeps the poll rate";
    EXPECT_LT(after, before);
    // Never longer than the interval without a state.
    ASSERT_FALSE(stateTimes.empty());
    EXPECT_LT(stateTimes.front() - start, 11s);
    for (size_t k = 1; k < stateTimes.size(); ++k) {
        EXPECT_LT(stateTimes[k] - stateTimes[k - 1], 11s) << k;
    }
}

} // namespace
} // namespace vx30::gateway::test
