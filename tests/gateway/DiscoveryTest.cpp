#include "gateway/HomeAssistantDiscovery.h"
#include "protocol/ItemRowTable.h"
#include "views/MeterFeed.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vx30::gateway {

using namespace tool;

namespace {

DiscoveredController Controller() {
    DiscoveredController controller;
    controller.Name = "gen-a";
    controller.BarCode = "VX3024060017";
    controller.Firmware = "2.10";
    controller.Topics = TopicsOf("gen-a");
    controller.GatewayStatusTopic = GatewayStatusTopic("shed");
    return controller;
}

std::map<std::string, JsonDocument> ByTopic(const std::vector<DiscoveryMessage>& messages) {
    std::map<std::string, JsonDocument> configs;
    for (const DiscoveryMessage& message : messages) {
        configs[message.Topic] = JsonDocument::parse(message.Payload);
    }
    return configs;
}

TEST(Discovery, SixteenMeterValuesLinkAlertAndCountOfOneDevice) {
    const auto configs = ByTopic(DiscoveryMessages(Controller()));
    ASSERT_EQ(configs.size(), 19u);
    std::set<std::string> uniqueIds;
    for (const auto& [topic, config] : configs) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(topic.rfind("homeassistant/", 0), 0u);
        EXPECT_NE(topic.find("/vx30_VX3024060017/"), std::string::npos);
        EXPECT_TRUE(uniqueIds.insert(config.at("unique_id").get<std::string>()).second);
        EXPECT_EQ(config.at("unique_id").get<std::string>().rfind("vx30_VX3024060017_", 0), 0u);
        const JsonDocument& device = config.at("device");
        EXPECT_EQ(device.at("identifiers"), JsonDocument::array({"vx30_VX3024060017"}));
        EXPECT_EQ(device.at("serial_number"), "VX3024060017");
        EXPECT_EQ(device.at("sw_version"), "2.10");
        EXPECT_EQ(device.at("model"), "VX-30");
        EXPECT_EQ(device.at("name"), "gen-a");
        EXPECT_EQ(config.at("availability").at(0).at("topic"), "vx30/gateway/shed/status")
            << "a dead gateway makes every entity unavailable";
        EXPECT_EQ(config.at("availability_mode"), "all");
    }
    const JsonDocument& link =
        configs.at("homeassistant/binary_sensor/vx30_VX3024060017/link/config");
    EXPECT_EQ(link.at("state_topic"), "vx30/gen-a/status");
    EXPECT_EQ(link.at("device_class"), "connectivity");
    EXPECT_EQ(link.at("availability").size(), 1u)
        << "the link sensor shows the controller's status rather than vanishing with it";
    const JsonDocument& alert =
        configs.at("homeassistant/binary_sensor/vx30_VX3024060017/adtc_alert/config");
    EXPECT_EQ(alert.at("state_topic"), "vx30/gen-a/adtc");
    EXPECT_EQ(alert.at("device_class"), "problem");
    EXPECT_EQ(alert.at("availability").at(1).at("topic"), "vx30/gen-a/status");
    const JsonDocument& count =
        configs.at("homeassistant/sensor/vx30_VX3024060017/adtc_count/config");
    EXPECT_EQ(count.at("value_template"), "{{ value_json.count }}");
}

// Each gauge's sensor reads its own item's value out of the values
// payload, in the unit the item list gives it.
TEST(Discovery, EachMeterSensorReadsItsItemRowInHomeAssistantUnits) {
    const auto configs = ByTopic(DiscoveryMessages(Controller()));
    const struct {
        const char* key;
        int row;
        const char* unit;
        const char* deviceClass; // "" for none
    } expected[] = {
        {"engine_speed", 41, "rpm", ""},
        {"coolant_temperature", 19, "°C", "temperature"},
        {"keyswitch_battery", 26, "V", "voltage"},
        {"battery", 30, "V", "voltage"},
        {"boost_pressure", 12, "kPa", "pressure"},
        {"oil_pressure", 11, "kPa", "pressure"},
        {"intake_temperature", 14, "°C", "temperature"},
        {"engine_load", 6, "%", ""},
        {"accelerator_pedal", 5, "%", ""},
        {"fuel_rate", 38, "L/h", ""},
        {"engine_hours", 45, "h", "duration"},
        {"vehicle_speed", 4, "km/h", "speed"},
        {"trip_distance", 43, "km", "distance"},
        {"total_distance", 44, "km", "distance"},
        {"fuel_level", 8, "%", ""},
        {"estimated_range", 66, "km", "distance"},
    };
    ASSERT_EQ(std::size(expected), static_cast<size_t>(MeterGaugeCount));
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        const auto& e = expected[gauge - 1];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(MeterGaugeHintRows[gauge - 1], e.row);
        const JsonDocument& config =
            configs.at(std::string("homeassistant/sensor/vx30_VX3024060017/") + e.key + "/config");
        EXPECT_EQ(config.at("state_topic"), "vx30/gen-a/values");
        EXPECT_EQ(config.at("value_template"), "{{ value_json['items'][" +
                                                   std::to_string(e.row - 1) +
                                                   "]['value'] | float(None) }}");
        EXPECT_EQ(config.at("unit_of_measurement"), e.unit);
        EXPECT_EQ(config.value("device_class", ""), e.deviceClass);
        EXPECT_TRUE(config.contains("state_class"));
    }
}

TEST(Discovery, ItemUnitsBecomeHomeAssistantUnits) {
    const struct {
        const char* item;
        const char* ha;
    } cases[] = {{"RPM", "rpm"}, {"℃", "°C"},      {"VDC", "V"}, {"KPa", "kPa"}, {"L/H", "L/h"},
                 {"Hours", "h"}, {"Km/H", "km/h"}, {"Km", "km"}, {"%", "%"},     {"MPa", "MPa"}};
    for (const auto& c : cases) {
        EXPECT_EQ(HomeAssistantUnit(c.item), c.ha) << c.item;
    }
}

TEST(Discovery, NoBarCodeNoDiscoveryAndRemovalsEmptyEveryConfig) {
    DiscoveredController controller = Controller();
    controller.BarCode.clear();
    EXPECT_TRUE(DiscoveryMessages(controller).empty());
    EXPECT_TRUE(DiscoveryRemovals("").empty());

    const std::vector<DiscoveryMessage> configs = DiscoveryMessages(Controller());
    const std::vector<DiscoveryMessage> removals = DiscoveryRemovals("VX3024060017");
    ASSERT_EQ(removals.size(), configs.size());
    std::set<std::string> configTopics;
    for (const DiscoveryMessage& config : configs) {
        configTopics.insert(config.Topic);
    }
    for (const DiscoveryMessage& removal : removals) {
        EXPECT_EQ(configTopics.count(removal.Topic), 1u) << removal.Topic;
        EXPECT_TRUE(removal.Payload.empty());
    }
}

TEST(Discovery, AnOddBarCodeStaysOneTopicLevel) {
    DiscoveredController controller = Controller();
    controller.BarCode = "VX/30+#";
    for (const DiscoveryMessage& message : DiscoveryMessages(controller)) {
        EXPECT_EQ(message.Topic.find_first_of("+#"), std::string::npos) << message.Topic;
        EXPECT_NE(message.Topic.find("/vx30_VX_30__/"), std::string::npos) << message.Topic;
    }
    EXPECT_EQ(JsonDocument::parse(DiscoveryMessages(controller)[0].Payload)
                  .at("device")
                  .at("serial_number"),
              "VX/30+#");
}

} // namespace
} // namespace vx30::gateway
