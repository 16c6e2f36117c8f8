#include "gateway/HomeAssistantDiscovery.h"

#include "gateway/GatewayNames.h"
#include "protocol/ItemRowTable.h"
#include "views/MeterFeed.h"

namespace vx30::gateway {

using namespace tool;

namespace {

constexpr const char* Manufacturer = "Tervane";
constexpr const char* Model = "VX-30";

// The trouble-code entities, beside the meter values.
constexpr const char* LinkKey = "link";
constexpr const char* AlertKey = "adtc_alert";
constexpr const char* CountKey = "adtc_count";

std::string NodeId(const std::string& barCode) {
    return "vx30_" + BarCodeId(barCode);
}

std::string ConfigTopic(const char* component, const std::string& barCode, const char* key) {
    return std::string(DiscoveryPrefix) + "/" + component + "/" + NodeId(barCode) + "/" + key +
           "/config";
}

JsonDocument DeviceJson(const DiscoveredController& controller) {
    return {{"identifiers", JsonDocument::array({NodeId(controller.BarCode)})},
            {"name", controller.Name},
            {"manufacturer", Manufacturer},
            {"model", Model},
            {"serial_number", controller.BarCode},
            {"sw_version", controller.Firmware}};
}

JsonDocument Availability(const DiscoveredController& controller, bool withController) {
    JsonDocument list = JsonDocument::array();
    list.push_back({{"topic", controller.GatewayStatusTopic}});
    if (withController) {
        list.push_back({{"topic", controller.Topics.Status}});
    }
    return list;
}

JsonDocument EntityJson(const DiscoveredController& controller, const char* key, const char* name,
                        bool withController) {
    return {{"name", name},
            {"unique_id", NodeId(controller.BarCode) + "_" + key},
            {"availability", Availability(controller, withController)},
            {"availability_mode", "all"},
            {"payload_available", OnlinePayload},
            {"payload_not_available", OfflinePayload},
            {"device", DeviceJson(controller)}};
}

// The item's value text out of the values payload: the items are rows
// 1..67 in order. A row without a value yet ("") gives None, which Home
// Assistant shows as unknown instead of a made-up 0.
std::string ItemValueTemplate(int row) {
    return "{{ value_json['items'][" + std::to_string(row - 1) + "]['value'] | float(None) }}";
}

DiscoveryMessage Message(const char* component, const std::string& barCode, const char* key,
                         const JsonDocument& config) {
    return {ConfigTopic(component, barCode, key), JsonText(config)};
}

} // namespace

std::string HomeAssistantUnit(const std::string& itemUnit) {
    static constexpr struct {
        const char* Item;
        const char* HomeAssistant;
    } units[] = {{"RPM", "rpm"}, {"℃", "°C"},    {"VDC", "V"},     {"KPa", "kPa"},
                 {"L/H", "L/h"}, {"Hours", "h"}, {"Km/H", "km/h"}, {"Km", "km"}};
    for (const auto& unit : units) {
        if (itemUnit == unit.Item) {
            return unit.HomeAssistant;
        }
    }
    return itemUnit;
}

std::vector<DiscoveryMessage> DiscoveryMessages(const DiscoveredController& controller) {
    std::vector<DiscoveryMessage> messages;
    if (controller.BarCode.empty()) {
        return messages;
    }
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        const MeterSensor& sensor = MeterSensors[gauge - 1];
        const int row = MeterGaugeHintRows[gauge - 1];
        JsonDocument config = EntityJson(controller, sensor.Key, sensor.Name, true);
        config["state_topic"] = controller.Topics.Values;
        config["value_template"] = ItemValueTemplate(row);
        config["unit_of_measurement"] = HomeAssistantUnit(ItemUnitText(row));
        if (sensor.DeviceClass != nullptr) {
            config["device_class"] = sensor.DeviceClass;
        }
        config["state_class"] = sensor.StateClass;
        messages.push_back(Message("sensor", controller.BarCode, sensor.Key, config));
    }

    JsonDocument link = EntityJson(controller, LinkKey, "Link", false);
    link["state_topic"] = controller.Topics.Status;
    link["payload_on"] = OnlinePayload;
    link["payload_off"] = OfflinePayload;
    link["device_class"] = "connectivity";
    messages.push_back(Message("binary_sensor", controller.BarCode, LinkKey, link));

    JsonDocument alert = EntityJson(controller, AlertKey, "Trouble code alert", true);
    alert["state_topic"] = controller.Topics.Adtc;
    alert["value_template"] = "{{ 'ON' if value_json.alert != 0 else 'OFF' }}";
    alert["device_class"] = "problem";
    messages.push_back(Message("binary_sensor", controller.BarCode, AlertKey, alert));

    JsonDocument count = EntityJson(controller, CountKey, "Active trouble codes", true);
    count["state_topic"] = controller.Topics.Adtc;
    count["value_template"] = "{{ value_json.count }}";
    count["state_class"] = "measurement";
    messages.push_back(Message("sensor", controller.BarCode, CountKey, count));
    return messages;
}

std::vector<DiscoveryMessage> DiscoveryRemovals(const std::string& barCode) {
    std::vector<DiscoveryMessage> removals;
    if (barCode.empty()) {
        return removals;
    }
    for (const MeterSensor& sensor : MeterSensors) {
        removals.push_back({ConfigTopic("sensor", barCode, sensor.Key), ""});
    }
    removals.push_back({ConfigTopic("binary_sensor", barCode, LinkKey), ""});
    removals.push_back({ConfigTopic("binary_sensor", barCode, AlertKey), ""});
    removals.push_back({ConfigTopic("sensor", barCode, CountKey), ""});
    return removals;
}

} // namespace vx30::gateway
