#include "gateway/HomeAssistantDiscovery.h"
#include "gateway/HomeAssistantStates.h"
#include "protocol/ItemRowTable.h"
#include "support/TempFolder.h"
#include "views/MeterFeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace vx30::gateway {

using namespace tool;

namespace {

DiscoverySettings Settings() {
    DiscoverySettings settings;
    settings.GatewayId = "shed";
    return settings;
}

DiscoveredController Controller(const std::string& barCode = "VX3024060017") {
    DiscoveredController controller;
    controller.Name = "gen-a";
    controller.BarCode = barCode;
    controller.Firmware = "2.10";
    controller.Topics = TopicsOf("gen-a");
    return controller;
}

JsonDocument ConfigOf(const DiscoveredController& controller,
                      const DiscoverySettings& settings = Settings()) {
    return JsonDocument::parse(ControllerDiscovery(settings, controller).Payload);
}

// What Home Assistant accepts, from its documented constants (the sensor
// and binary sensor device classes, their units and state classes, the
// entity categories, and what a device discovery must hold).
struct SensorClassRule {
    const char* DeviceClass;
    std::set<std::string> Units;
    std::set<std::string> StateClasses;
};
const SensorClassRule SensorClassRules[] = {
    {"temperature", {"°C", "°F", "K"}, {"measurement"}},
    {"voltage", {"V", "mV", "µV", "kV", "MV"}, {"measurement"}},
    {"pressure",
     {"Pa", "hPa", "kPa", "bar", "cbar", "mbar", "mmHg", "inHg", "psi", "mmH2O"},
     {"measurement"}},
    {"duration", {"d", "h", "min", "s", "ms", "µs"}, {"measurement", "total", "total_increasing"}},
    {"speed",
     {"ft/s", "in/d", "in/h", "in/s", "km/h", "kn", "m/s", "mph", "mm/d", "mm/s"},
     {"measurement"}},
    {"distance",
     {"km", "m", "cm", "mm", "mi", "nmi", "yd", "in", "ft"},
     {"measurement", "total", "total_increasing"}},
    {"volume_flow_rate",
     {"m³/h", "m³/s", "ft³/min", "L/h", "L/min", "L/s", "gal/min", "mL/s"},
     {"measurement"}},
};
const std::set<std::string> StateClasses = {"measurement", "total", "total_increasing"};
const std::set<std::string> BinarySensorClasses = {"connectivity", "problem", "running", "power"};
const std::set<std::string> SensorEntityCategories = {"diagnostic"};
const std::set<std::string> Platforms = {"sensor", "binary_sensor", "event"};

void CheckAgainstHomeAssistant(const JsonDocument& config) {
    ASSERT_TRUE(config.contains("dev"));
    ASSERT_TRUE(config.contains("o"));
    ASSERT_TRUE(config.contains("cmps"));
    const JsonDocument& device = config.at("dev");
    EXPECT_FALSE(device.at("identifiers").empty());
    EXPECT_FALSE(device.at("name").get<std::string>().empty());
    EXPECT_FALSE(config.at("o").at("name").get<std::string>().empty());
    std::set<std::string> uniqueIds;
    for (const auto& [key, component] : config.at("cmps").items()) {
        SCOPED_TRACE(key);
        const std::string platform = component.at("p");
        EXPECT_EQ(Platforms.count(platform), 1u);
        EXPECT_TRUE(uniqueIds.insert(component.at("unique_id").get<std::string>()).second);
        EXPECT_FALSE(component.value("name", "").empty());
        if (component.contains("entity_category")) {
            EXPECT_EQ(SensorEntityCategories.count(component.at("entity_category")), 1u);
        }
        if (platform == "binary_sensor" && component.contains("device_class")) {
            EXPECT_EQ(BinarySensorClasses.count(component.at("device_class")), 1u);
        }
        if (platform != "sensor") {
            continue;
        }
        const std::string stateClass = component.value("state_class", "");
        if (!stateClass.empty()) {
            EXPECT_EQ(StateClasses.count(stateClass), 1u) << stateClass;
        }
        if (!component.contains("device_class")) {
            continue;
        }
        const std::string deviceClass = component.at("device_class");
        const SensorClassRule* rule = nullptr;
        for (const SensorClassRule& candidate : SensorClassRules) {
            if (deviceClass == candidate.DeviceClass) {
                rule = &candidate;
            }
        }
        ASSERT_NE(rule, nullptr) << "a device class Home Assistant does not know: " << deviceClass;
        EXPECT_EQ(rule->Units.count(component.value("unit_of_measurement", "")), 1u)
            << component.value("unit_of_measurement", "") << " is no unit of " << deviceClass;
        EXPECT_EQ(rule->StateClasses.count(stateClass), 1u)
            << stateClass << " is no state class of " << deviceClass;
    }
}

TEST(Discovery, EveryConfigIsWhatHomeAssistantAccepts) {
    CheckAgainstHomeAssistant(ConfigOf(Controller()));
    CheckAgainstHomeAssistant(ConfigOf(Controller("")));
    DiscoverySettings chinese = Settings();
    chinese.Text = [](std::string_view key, std::string_view) {
        return "名稱 " + std::string(key);
    };
    CheckAgainstHomeAssistant(ConfigOf(Controller(), chinese));
    CheckAgainstHomeAssistant(JsonDocument::parse(GatewayDiscovery(Settings()).Payload));
}

TEST(Discovery, OneDeviceConfigHoldsSixteenValuesLinkAlertCountAndCodeEvents) {
    const DiscoveryMessage message = ControllerDiscovery(Settings(), Controller());
    EXPECT_EQ(message.Topic, "homeassistant/device/vx30_VX3024060017/config");
    const JsonDocument config = JsonDocument::parse(message.Payload);
    const JsonDocument& device = config.at("dev");
    EXPECT_EQ(device.at("identifiers"), JsonDocument::array({"vx30_VX3024060017"}));
    EXPECT_EQ(device.at("serial_number"), "VX3024060017");
    EXPECT_EQ(device.at("sw_version"), "2.10");
    EXPECT_EQ(device.at("model"), "VX-30");
    EXPECT_EQ(device.at("name"), "gen-a");
    EXPECT_EQ(device.at("via_device"), "vx30-gw-shed");
    EXPECT_EQ(config.at("o").at("name"), "VX-30 Remote");
    EXPECT_EQ(config.at("cmps").size(), 20u);
    EXPECT_EQ(config.at("state_topic"), "vx30/gen-a/state");
    EXPECT_EQ(config.at("availability_mode"), "all");
    const JsonDocument& availability = config.at("availability");
    ASSERT_EQ(availability.size(), 3u);
    EXPECT_EQ(availability.at(0).at("topic"), "vx30/gateway/shed/status")
        << "a dead gateway makes every entity unavailable";
    EXPECT_EQ(availability.at(1).at("topic"), "vx30/gen-a/status");
    EXPECT_EQ(availability.at(2).at("topic"), "vx30/gen-a/identity");
    for (const auto& [key, component] : config.at("cmps").items()) {
        EXPECT_EQ(component.at("unique_id"), "vx30_VX3024060017_" + key)
            << "the ids of per-entity discovery, so history is kept";
    }
    const JsonDocument& link = config.at("cmps").at("link");
    EXPECT_EQ(link.at("p"), "binary_sensor");
    EXPECT_EQ(link.at("state_topic"), "vx30/gen-a/status");
    EXPECT_EQ(link.at("device_class"), "connectivity");
    EXPECT_EQ(link.at("entity_category"), "diagnostic");
    EXPECT_EQ(link.at("availability").size(), 2u)
        << "the link sensor shows the controller's status rather than vanishing with it";
    const JsonDocument& alert = config.at("cmps").at("adtc_alert");
    EXPECT_EQ(alert.at("state_topic"), "vx30/gen-a/adtc");
    EXPECT_EQ(alert.at("device_class"), "problem");
    EXPECT_EQ(config.at("cmps").at("adtc_count").at("value_template"), "{{ value_json.count }}");
    const JsonDocument& codes = config.at("cmps").at("trouble_code");
    EXPECT_EQ(codes.at("p"), "event");
    EXPECT_EQ(codes.at("state_topic"), "vx30/gen-a/events");
    EXPECT_EQ(codes.at("event_types"), JsonDocument::array({"code-appeared", "code-cleared"}));
}

TEST(Discovery, TheGatewayIsADeviceOfItsOwn) {
    const DiscoveryMessage message = GatewayDiscovery(Settings());
    EXPECT_EQ(message.Topic, "homeassistant/device/vx30-gw-shed/config");
    const JsonDocument config = JsonDocument::parse(message.Payload);
    EXPECT_EQ(config.at("dev").at("identifiers"), JsonDocument::array({"vx30-gw-shed"}));
    EXPECT_EQ(config.at("dev").at("name"), "VX-30 gateway shed");
    EXPECT_EQ(config.at("state_topic"), "vx30/gateway/shed/state");
    const JsonDocument& components = config.at("cmps");
    EXPECT_EQ(components.size(), 4u);
    EXPECT_EQ(components.at("online").at("state_topic"), "vx30/gateway/shed/status");
    EXPECT_FALSE(components.at("online").contains("availability_topic"))
        << "the will turns it off rather than unavailable";
    for (const char* key : {"controllers_linked", "reconnects", "outbox"}) {
        EXPECT_EQ(components.at(key).at("value_template"),
                  std::string("{{ value_json.") + key + " }}");
        EXPECT_EQ(components.at(key).at("availability_topic"), "vx30/gateway/shed/status");
    }
    for (const auto& [key, component] : components.items()) {
        EXPECT_EQ(component.at("entity_category"), "diagnostic") << key;
    }
    EXPECT_EQ(components.at("reconnects").at("state_class"), "total_increasing");
    // The controllers name it as the device they are reached through.
    EXPECT_EQ(ConfigOf(Controller()).at("dev").at("via_device"), "vx30-gw-shed");
}

// Each gauge's sensor reads its own item, in the unit the item list gives
// it, shown with the meter page's decimals.
TEST(Discovery, EachMeterSensorReadsItsItemWithTheProgramsDecimals) {
    const JsonDocument components = ConfigOf(Controller()).at("cmps");
    const struct {
        const char* key;
        int row;
        const char* unit;
        const char* deviceClass; // "" for none
        int decimals;
    } expected[] = {
        {"engine_speed", 41, "rpm", "", 1},
        {"coolant_temperature", 19, "°C", "temperature", 0},
        {"keyswitch_battery", 26, "V", "voltage", 1},
        {"battery", 30, "V", "voltage", 1},
        {"boost_pressure", 12, "kPa", "pressure", 0},
        {"oil_pressure", 11, "kPa", "pressure", 0},
        {"intake_temperature", 14, "°C", "temperature", 0},
        {"engine_load", 6, "%", "", 0},
        {"accelerator_pedal", 5, "%", "", 0},
        {"fuel_rate", 38, "L/h", "volume_flow_rate", 1},
        {"engine_hours", 45, "h", "duration", 1},
        {"vehicle_speed", 4, "km/h", "speed", 0},
        {"trip_distance", 43, "km", "distance", 1},
        {"total_distance", 44, "km", "distance", 1},
        {"fuel_level", 8, "%", "", 1},
        {"estimated_range", 66, "km", "distance", 0},
    };
    ASSERT_EQ(std::size(expected), static_cast<size_t>(MeterGaugeCount));
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        const auto& e = expected[gauge - 1];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(MeterGaugeHintRows[gauge - 1], e.row);
        const JsonDocument& config = components.at(e.key);
        EXPECT_EQ(config.at("value_template"), std::string("{{ value_json.") + e.key + " }}");
        EXPECT_EQ(config.at("unit_of_measurement"), e.unit);
        EXPECT_EQ(config.value("device_class", ""), e.deviceClass);
        EXPECT_EQ(config.at("suggested_display_precision"), e.decimals);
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

// Bar codes that differ only in punctuation were one device when every
// other character became '_'.
TEST(Discovery, BarCodesThatDifferOnlyInPunctuationAreTwoDevices) {
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"VX30 2406001", "VX30-2406001"},
                 {"X/Y", "X+Y"},
                 {"A_B", "A B"},
                 {"A_20B", "A B"},
                 {"é", "è"},
                 {"AB", "ab"},
                 {"A__", "A_5F"},
                 {"1-2", "1_2D"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair.first) + " / " + pair.second);
        EXPECT_NE(EscapedId(pair.first), EscapedId(pair.second));
        EXPECT_NE(ControllerDiscovery(Settings(), Controller(pair.first)).Topic,
                  ControllerDiscovery(Settings(), Controller(pair.second)).Topic);
    }
}

TEST(Discovery, IdsAreOneTopicLevelOfLettersDigitsAndUnderscores) {
    const struct {
        const char* text;
        const char* id;
    } cases[] = {{"VX3024060017", "VX3024060017"},
                 {"VX/30+#", "VX_2F30_2B_23"},
                 {"A_B", "A_5FB"},
                 {"", ""},
                 {"\xE6\xA2\x9D", "_E6_A2_9D"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EscapedId(c.text), c.id) << c.text;
    }
    const std::string topic = ControllerDiscovery(Settings(), Controller("VX/30+#")).Topic;
    EXPECT_EQ(topic, "homeassistant/device/vx30_VX_2F30_2B_23/config");
    EXPECT_EQ(ConfigOf(Controller("VX/30+#")).at("dev").at("serial_number"), "VX/30+#");
}

// A controller that reports no bar code still gets its device, known by
// its gateway and port; no bar code can give the same id.
TEST(Discovery, AControllerWithoutBarCodeIsKnownByGatewayAndPort) {
    const JsonDocument config = ConfigOf(Controller(""));
    EXPECT_EQ(config.at("dev").at("identifiers"), JsonDocument::array({"vx30-port-shed-gen_2Da"}));
    EXPECT_FALSE(config.at("dev").contains("serial_number"));
    EXPECT_EQ(config.at("cmps").size(), 20u);
    EXPECT_NE(ControllerDeviceId("shed", "gen-a", ""), ControllerDeviceId("shed", "gen-b", ""));
    EXPECT_NE(ControllerDeviceId("shed", "gen-a", ""), ControllerDeviceId("barn", "gen-a", ""));
    EXPECT_NE(ControllerDeviceId("a-b", "c", ""), ControllerDeviceId("a", "b-c", ""));
    for (const char* barCode : {"port-shed-gen-a", "-port-shed-gen_2Da", "shed"}) {
        EXPECT_NE(ControllerDeviceId("x", "y", barCode), ControllerDeviceId("shed", "gen-a", ""));
    }
}

TEST(Discovery, TheDiscoveryPrefixAndNamesFollowTheSettings) {
    DiscoverySettings settings = Settings();
    settings.Prefix = "ha/discovery";
    settings.Text = [](std::string_view key, std::string_view english) {
        return key == "HomeAssistant->engine_speed" ? std::string("引擎轉速")
                                                    : std::string(english);
    };
    const DiscoveryMessage message = ControllerDiscovery(settings, Controller());
    EXPECT_EQ(message.Topic, "ha/discovery/device/vx30_VX3024060017/config");
    const JsonDocument config = JsonDocument::parse(message.Payload);
    EXPECT_EQ(config.at("cmps").at("engine_speed").at("name"), "引擎轉速");
    EXPECT_EQ(config.at("cmps").at("battery").at("name"), "Battery potential");
    EXPECT_EQ(DeviceRemoval(settings, "vx30_X").Topic, "ha/discovery/device/vx30_X/config");
    EXPECT_TRUE(DeviceRemoval(settings, "vx30_X").Payload.empty());
}

// At start the gateway reads the retained configs back: its own name the
// port they were made for; any other gateway's, or anything else, is not
// its business.
TEST(Discovery, ARetainedConfigTellsItsDeviceAndPortOnlyToItsGateway) {
    const DiscoveryMessage own = ControllerDiscovery(Settings(), Controller());
    RetainedDevice device;
    ASSERT_TRUE(ReadRetainedDevice(Settings(), own.Topic, own.Payload, device));
    EXPECT_EQ(device.DeviceId, "vx30_VX3024060017");
    EXPECT_EQ(device.Name, "gen-a");

    DiscoverySettings other = Settings();
    other.GatewayId = "barn";
    const DiscoveryMessage theirs = ControllerDiscovery(other, Controller());
    const struct {
        const char* what;
        std::string topic;
        std::string payload;
    } refused[] = {
        {"another gateway's", theirs.Topic, theirs.Payload},
        {"removed", own.Topic, ""},
        {"not JSON", own.Topic, "{"},
        {"another prefix", "other/device/vx30_VX3024060017/config", own.Payload},
        {"an entity config", "homeassistant/sensor/x/config", own.Payload},
        {"no device", own.Topic, R"({"cmps":{}})"},
        {"no availability", own.Topic, R"({"dev":{"via_device":"vx30-gw-shed"}})"},
    };
    for (const auto& r : refused) {
        RetainedDevice ignored;
        EXPECT_FALSE(ReadRetainedDevice(Settings(), r.topic, r.payload, ignored)) << r.what;
    }
}

// A config of the per-entity discovery earlier versions published.
std::string LegacyConfig(const std::string& gatewayId, const std::string& name,
                         const std::string& barCode) {
    return JsonText({{"name", "Engine speed"},
                     {"unique_id", "vx30_" + barCode + "_engine_speed"},
                     {"availability",
                      {{{"topic", "vx30/gateway/" + gatewayId + "/status"}},
                       {{"topic", "vx30/" + name + "/status"}}}},
                     {"availability_mode", "all"},
                     {"device",
                      {{"identifiers", {"vx30_" + barCode}},
                       {"name", name},
                       {"serial_number", barCode},
                       {"sw_version", "2.10"}}},
                     {"state_topic", "vx30/" + name + "/values"}});
}

TEST(Discovery, AnEarlierVersionsConfigNamesTheControllerToMoveOver) {
    const std::string probe = "homeassistant/sensor/vx30_VX3024060017/engine_speed/config";
    LegacyDevice legacy;
    ASSERT_TRUE(
        ReadLegacyConfig(Settings(), probe, LegacyConfig("shed", "gen-a", "VX3024060017"), legacy));
    EXPECT_EQ(legacy.Node, "vx30_VX3024060017");
    EXPECT_EQ(legacy.Controller.Name, "gen-a");
    EXPECT_EQ(legacy.Controller.BarCode, "VX3024060017");
    EXPECT_EQ(legacy.Controller.Firmware, "2.10");
    EXPECT_EQ(legacy.Controller.Topics.Values, "vx30/gen-a/values");
    // The device config takes over the same topic level and unique ids.
    EXPECT_EQ(ControllerDiscovery(Settings(), legacy.Controller).Topic,
              DeviceConfigTopic("homeassistant", legacy.Node));

    const std::vector<std::string> topics = LegacyConfigTopics("homeassistant", legacy.Node);
    EXPECT_EQ(std::set<std::string>(topics.begin(), topics.end()).size(), 19u);
    EXPECT_EQ(topics.front(), probe);
    EXPECT_EQ(topics.back(), "homeassistant/sensor/vx30_VX3024060017/adtc_count/config");
    EXPECT_EQ(LegacyProbeTopic("homeassistant"), "homeassistant/sensor/+/engine_speed/config");

    const struct {
        const char* what;
        std::string topic;
        std::string payload;
    } refused[] = {
        {"another gateway's", probe, LegacyConfig("barn", "gen-a", "VX3024060017")},
        {"emptied", probe, ""},
        {"the migration payload", probe, MigrationPayload},
        {"not ours by its node", "homeassistant/sensor/zigbee_1/engine_speed/config",
         LegacyConfig("shed", "gen-a", "VX3024060017")},
        {"without bar code", probe, LegacyConfig("shed", "gen-a", "")},
    };
    for (const auto& r : refused) {
        LegacyDevice ignored;
        EXPECT_FALSE(ReadLegacyConfig(Settings(), r.topic, r.payload, ignored)) << r.what;
    }
}

// Runs the Jinja2 renderer on (template, payload) pairs: what Home
// Assistant's entities would show.
std::vector<JsonDocument> Render(const std::vector<std::pair<std::string, std::string>>& cases) {
    support::TempFolder folder;
    JsonDocument requests = JsonDocument::array();
    for (const auto& [templ, payload] : cases) {
        requests.push_back({{"template", templ}, {"payload", payload}});
    }
    const std::string input = folder.File("cases.json");
    std::ofstream(input) << JsonText(requests);
    const std::string command =
        std::string("python3 '") + VX30_RENDER_TEMPLATES + "' '" + input + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    const JsonDocument results = JsonDocument::parse(output, nullptr, false);
    if (!results.is_array() || results.size() != cases.size()) {
        ADD_FAILURE() << "the renderer said: " << output;
        return std::vector<JsonDocument>(cases.size());
    }
    return {results.begin(), results.end()};
}

// A values payload as the gateway publishes it, every row empty but the
// ones given.
std::string ValuesPayload(const std::map<int, std::string>& values, const std::string& barCode) {
    JsonDocument items = JsonDocument::array();
    for (int row = 1; row <= ItemRowCount; ++row) {
        const auto value = values.find(row);
        items.push_back({{"row", row},
                         {"spn", ItemRowTable[row - 1]},
                         {"name", ""},
                         {"value", value == values.end() ? "" : value->second},
                         {"unit", ItemUnitText(row)}});
    }
    return JsonText({{"time", "2026-12-17T11:00:00"},
                     {"identity", {{"firmware", "2.10"}, {"barcode", barCode}, {"address", "6"}}},
                     {"items", items},
                     {"adtc", JsonDocument::array()},
                     {"alert", 0}});
}

// The state the gateway sends for a values payload, rendered by each
// sensor's template as Home Assistant does: the item list's value, whole
// numbers whole, nothing as None (unknown).
TEST(Discovery, TemplatesRenderedByJinjaShowTheProgramsValues) {
    const JsonDocument components = ConfigOf(Controller()).at("cmps");
    const struct {
        const char* key;
        int row;
        const char* text;  // the item list's text
        const char* shown; // what the template gives
    } cases[] = {
        {"engine_speed", 41, "1502", "1502"},     {"engine_speed", 41, "1502.4", "1502.4"},
        {"coolant_temperature", 19, "87", "87"},  {"coolant_temperature", 19, "-12", "-12"},
        {"vehicle_speed", 4, "0", "0"},           {"estimated_range", 66, "1234", "1234"},
        {"accelerator_pedal", 5, "39.2", "39.2"}, {"fuel_rate", 38, "13.6", "13.6"},
        {"engine_hours", 45, "1231.5", "1231.5"}, {"battery", 30, "", "None"},
        {"oil_pressure", 11, "", "None"},
    };
    std::vector<std::pair<std::string, std::string>> requests;
    for (const auto& c : cases) {
        HomeAssistantStates states(10000);
        EXPECT_TRUE(states.Take(JsonDocument::parse(ValuesPayload({{c.row, c.text}}, "X")), 0));
        requests.emplace_back(components.at(c.key).at("value_template"), states.Payload());
    }
    const std::vector<JsonDocument> shown = Render(requests);
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(shown[k], cases[k].shown) << cases[k].key << " " << cases[k].text;
    }
}

// The trouble-code events become Home Assistant events with the code's
// SPN, FMI and texts; the other kinds render nothing.
TEST(Discovery, TroubleCodeEventsRenderAsHomeAssistantEvents) {
    const std::string templ =
        ConfigOf(Controller()).at("cmps").at("trouble_code").at("value_template");
    const std::string appeared =
        R"({"id":3,"kind":"code-appeared","barcode":"VX3024060017","spn":96,"fmi":18,)"
        R"("occurrences":3,"engine_hours":1228.5,"spn_text":"96 - Fuel Level 1",)"
        R"("fmi_text":"Data valid but below normal","controller":"gen-a"})";
    const std::string cleared =
        R"({"id":4,"kind":"code-cleared","barcode":"VX3024060017","spn":190,"fmi":16,)"
        R"("spn_text":"190 - 引擎轉速","fmi_text":"x","controller":"gen-a"})";
    const std::string linkDown =
        R"({"id":5,"kind":"link-down","barcode":"VX3024060017","reason":"closed"})";
    const std::vector<JsonDocument> shown =
        Render({{templ, appeared}, {templ, cleared}, {templ, linkDown}});
    ASSERT_TRUE(shown[0].is_string()) << shown[0];
    const JsonDocument first = JsonDocument::parse(shown[0].get<std::string>());
    EXPECT_EQ(first.at("event_type"), "code-appeared");
    EXPECT_EQ(first.at("spn"), 96);
    EXPECT_EQ(first.at("fmi"), 18);
    EXPECT_EQ(first.at("occurrences"), 3);
    EXPECT_EQ(first.at("spn_text"), "96 - Fuel Level 1");
    ASSERT_TRUE(shown[1].is_string()) << shown[1];
    const JsonDocument second = JsonDocument::parse(shown[1].get<std::string>());
    EXPECT_EQ(second.at("event_type"), "code-cleared");
    EXPECT_EQ(second.at("spn_text"), "190 - 引擎轉速");
    EXPECT_TRUE(second.at("occurrences").is_null());
    EXPECT_EQ(shown[2], "");
}

TEST(Discovery, TheDeviceIsAvailableOnlyWhileItsBarCodeIsOnThePort) {
    const struct {
        const char* device;
        const char* onPort;
        const char* availability;
    } cases[] = {
        {"VX3024060017", "VX3024060017", "online"},
        {"VX3024060017", "VX3024060018", "offline"},
        {"", "", "online"},
        {"", "VX3024060017", "offline"},
        {"O'Brien\\1", "O'Brien\\1", "online"},
        {"O'Brien\\1", "O'Brien", "offline"},
        {"{{ 1 }}", "{{ 1 }}", "online"},
    };
    std::vector<std::pair<std::string, std::string>> requests;
    for (const auto& c : cases) {
        const JsonDocument config = ConfigOf(Controller(c.device));
        const std::string identity =
            JsonText({{"model", "VX-30"}, {"firmware", "2.10"}, {"barcode", c.onPort}});
        requests.emplace_back(config.at("availability").at(2).at("value_template"), identity);
    }
    const std::vector<JsonDocument> shown = Render(requests);
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(shown[k], cases[k].availability)
            << "device " << cases[k].device << ", port " << cases[k].onPort;
    }
}

} // namespace
} // namespace vx30::gateway
