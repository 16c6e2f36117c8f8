#pragma once

#include "gateway/GatewayTopics.h"
#include "tool/JsonText.h"
#include "views/MeterFeed.h"

#include <string>
#include <vector>

namespace vx30::gateway {

inline constexpr const char* DiscoveryPrefix = "homeassistant";

// One retained message of Home Assistant's MQTT discovery.
struct DiscoveryMessage {
    std::string Topic;
    std::string Payload; // empty: the entity is removed
};

// What the discovery of one controller is made of.
struct DiscoveredController {
    std::string Name;     // the configured name: the device's name
    std::string BarCode;  // serial number; the ids are built from it
    std::string Firmware; // software version
    ControllerTopics Topics;
    std::string GatewayStatusTopic;
};

// One gauge of the meter page as a Home Assistant sensor.
struct MeterSensor {
    const char* Key;         // object id: "engine_speed"
    const char* Name;        // entity name: "Engine speed"
    const char* DeviceClass; // null: none fits
    const char* StateClass;
};

// The sixteen gauges in MeterFeed's order: entry n - 1 is gauge n, whose
// item list row is MeterGaugeHintRows[n - 1]. Engine speed and the engine's
// load, pedal and fuel level have no Home Assistant class of their own;
// hours are a duration; the distances and hours only ever grow (a trip
// reset reads as a new start).
inline constexpr MeterSensor MeterSensors[] = {
    {"engine_speed", "Engine speed", nullptr, "measurement"},
    {"coolant_temperature", "Coolant temperature", "temperature", "measurement"},
    {"keyswitch_battery", "Keyswitch battery potential", "voltage", "measurement"},
    {"battery", "Battery potential", "voltage", "measurement"},
    {"boost_pressure", "Boost pressure", "pressure", "measurement"},
    {"oil_pressure", "Oil pressure", "pressure", "measurement"},
    {"intake_temperature", "Intake manifold temperature", "temperature", "measurement"},
    {"engine_load", "Engine load", nullptr, "measurement"},
    {"accelerator_pedal", "Accelerator pedal position", nullptr, "measurement"},
    {"fuel_rate", "Fuel rate", nullptr, "measurement"},
    {"engine_hours", "Engine hours", "duration", "total_increasing"},
    {"vehicle_speed", "Vehicle speed", "speed", "measurement"},
    {"trip_distance", "Trip distance", "distance", "total_increasing"},
    {"total_distance", "Total distance", "distance", "total_increasing"},
    {"fuel_level", "Fuel level", nullptr, "measurement"},
    {"estimated_range", "Estimated range", "distance", "measurement"},
};
static_assert(sizeof MeterSensors / sizeof MeterSensors[0] == MeterGaugeCount, "one a gauge");

// Home Assistant's unit for an item list unit ("RPM" -> "rpm", "℃" ->
// "°C", "KPa" -> "kPa"); the unit itself when HA has no other spelling.
std::string HomeAssistantUnit(const std::string& itemUnit);

// The config messages of one controller: the sixteen meter values, the
// link and the trouble-code alert as binary sensors and the count of
// active codes, all of one device. Every entity but the link is available
// while both the gateway and the controller say "online"; the link
// sensor, which tells the controller's state itself, follows the gateway
// only. Empty when the controller has no bar code yet.
std::vector<DiscoveryMessage> DiscoveryMessages(const DiscoveredController& controller);

// Empty retained configs for every entity of a bar code: Home Assistant
// drops them (another controller now answers under the same name).
std::vector<DiscoveryMessage> DiscoveryRemovals(const std::string& barCode);

} // namespace vx30::gateway
