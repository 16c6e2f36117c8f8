#pragma once

#include "gateway/GatewayTopics.h"
#include "tool/JsonText.h"
#include "views/MeterFeed.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx30::gateway {

inline constexpr const char* DefaultDiscoveryPrefix = "homeassistant";

// One retained message of Home Assistant's MQTT discovery.
struct DiscoveryMessage {
    std::string Topic;
    std::string Payload; // empty: the device (or entity) is removed
};

// A Home Assistant text in the gateway's language: the language file's
// text of key, or english when it has none.
using DiscoveryText = std::function<std::string(std::string_view key, std::string_view english)>;

// What every discovery of one gateway shares.
struct DiscoverySettings {
    std::string Prefix = DefaultDiscoveryPrefix;
    std::string GatewayId;
    DiscoveryText Text; // null: English
};

// What the discovery of one controller is made of.
struct DiscoveredController {
    std::string Name;     // the configured name: the device's name
    std::string BarCode;  // serial number; the ids are built from it
    std::string Firmware; // software version
    ControllerTopics Topics;
};

// One gauge of the meter page as a Home Assistant sensor.
struct MeterSensor {
    const char* Key;         // component id: "engine_speed"
    const char* Name;        // English entity name: "Engine speed"
    const char* DeviceClass; // null: none fits
    const char* StateClass;
    // The least move worth a new state in Home Assistant's recorder, in
    // the sensor's unit: an engine's values wander by a few units every
    // poll cycle, far more than the meter's last digit.
    double Deadband;
};

// The sixteen gauges in MeterFeed's order: entry n - 1 is gauge n, whose
// item list row is MeterGaugeHintRows[n - 1]. Engine speed and the engine's
// load, pedal and fuel level have no Home Assistant class of their own;
// hours are a duration; the distances and hours only ever grow (a trip
// reset reads as a new start).
inline constexpr MeterSensor MeterSensors[] = {
    {"engine_speed", "Engine speed", nullptr, "measurement", 10},
    {"coolant_temperature", "Coolant temperature", "temperature", "measurement", 1},
    {"keyswitch_battery", "Keyswitch battery potential", "voltage", "measurement", 0.2},
    {"battery", "Battery potential", "voltage", "measurement", 0.2},
    {"boost_pressure", "Boost pressure", "pressure", "measurement", 5},
    {"oil_pressure", "Oil pressure", "pressure", "measurement", 20},
    {"intake_temperature", "Intake manifold temperature", "temperature", "measurement", 1},
    {"engine_load", "Engine load", nullptr, "measurement", 5},
    {"accelerator_pedal", "Accelerator pedal position", nullptr, "measurement", 2},
    {"fuel_rate", "Fuel rate", "volume_flow_rate", "measurement", 2},
    {"engine_hours", "Engine hours", "duration", "total_increasing", 0.1},
    {"vehicle_speed", "Vehicle speed", "speed", "measurement", 2},
    {"trip_distance", "Trip distance", "distance", "total_increasing", 0.1},
    {"total_distance", "Total distance", "distance", "total_increasing", 1},
    {"fuel_level", "Fuel level", nullptr, "measurement", 1},
    {"estimated_range", "Estimated range", "distance", "measurement", 50},
};
static_assert(sizeof MeterSensors / sizeof MeterSensors[0] == MeterGaugeCount, "one a gauge");

// The decimals the meter page's read-out of gauge n (1..16) shows: Home
// Assistant's display precision, and the least step a value must move by
// before its state is sent again.
int MeterGaugeDecimals(int gauge);

// Home Assistant's unit for an item list unit ("RPM" -> "rpm", "℃" ->
// "°C", "KPa" -> "kPa"); the unit itself when HA has no other spelling.
std::string HomeAssistantUnit(const std::string& itemUnit);

// Text as part of a Home Assistant id and discovery topic level: ASCII
// letters and digits kept, every other byte (the '_' itself among them)
// written as '_' and two hexadecimal digits, so that two texts never give
// the same id ("A B" -> "A_20B", "A-B" -> "A_2DB", "A_B" -> "A_5FB").
std::string EscapedId(std::string_view text);

// The device id of a controller: "vx30_" and its escaped bar code; a
// controller without a bar code is known by its gateway and port name,
// "vx30-port-GATEWAY-NAME" (escaped; '-' never comes out of EscapedId, so
// no bar code can give such an id).
std::string ControllerDeviceId(const std::string& gatewayId, const std::string& name,
                               const std::string& barCode);

// <prefix>/device/<id>/config.
std::string DeviceConfigTopic(const std::string& prefix, const std::string& deviceId);

// The retained device config of one controller: the device (ids from the
// bar code, name, model, serial number, firmware, via the gateway), the
// origin, and as components the sixteen meter values, the link, the
// trouble-code alert and the count of active codes. Every entity but the
// link is available while the gateway and the controller say "online"; the
// link, which tells the controller's state itself, follows the gateway. All
// of them are unavailable while the port shows another bar code than the
// device's own, so a device whose controller was replaced never shows the
// new one's values.
DiscoveryMessage ControllerDiscovery(const DiscoverySettings& settings,
                                     const DiscoveredController& controller);

// The retained device config of the gateway itself: its connection (the
// will makes it "off"), the controllers linked, the broker reconnects and
// the events waiting in the outbox, all diagnostic.
DiscoveryMessage GatewayDiscovery(const DiscoverySettings& settings);

// The empty retained config that removes a device with all its entities.
DiscoveryMessage DeviceRemoval(const DiscoverySettings& settings, const std::string& deviceId);

// Of a retained device config: the device id its topic names, the
// controller name its topics name, and whether it is a controller of this
// gateway (its device is via this gateway). False for anything else.
struct RetainedDevice {
    std::string DeviceId;
    std::string Name;
};
bool ReadRetainedDevice(const DiscoverySettings& settings, const std::string& topic,
                        const std::string& payload, RetainedDevice& device);

// Earlier versions published one retained config per entity,
// <prefix>/<sensor|binary_sensor>/vx30_<bar code, every character but
// letters and digits as '_'>/<key>/config. The gateway listens to one of
// them per device (LegacyProbeTopic) and moves a device of its own over to
// the device config in Home Assistant's documented order: the migration
// payload on every old topic, the device config, then every old topic
// emptied. Home Assistant then keeps the entities with their ids and
// history (the component ids and unique ids are the old ones).
inline constexpr const char* MigrationPayload = R"({"migrate_discovery":true})";
std::string LegacyProbeTopic(const std::string& prefix);

struct LegacyDevice {
    std::string Node; // vx30_<folded bar code>: the old topics' level
    DiscoveredController Controller;
};
// A retained config on the probe topic made by this gateway: its node and
// the controller it was made for. False for anything else.
bool ReadLegacyConfig(const DiscoverySettings& settings, const std::string& topic,
                      const std::string& payload, LegacyDevice& legacy);

// The old per-entity config topics of one node, all nineteen.
std::vector<std::string> LegacyConfigTopics(const std::string& prefix, const std::string& node);

} // namespace vx30::gateway
