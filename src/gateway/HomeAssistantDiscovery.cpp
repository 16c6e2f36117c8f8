#include "gateway/HomeAssistantDiscovery.h"

#include "protocol/ItemRowTable.h"
#include "views/MeterFeed.h"
#include "views/MeterGaugeTable.h"

namespace vx30::gateway {

using namespace tool;

namespace {

constexpr const char* Manufacturer = "Tervane";
constexpr const char* Model = "VX-30";
constexpr const char* OriginName = "VX-30 Remote";
#ifndef VX30_PROGRAM_VERSION
#define VX30_PROGRAM_VERSION ""
#endif
#ifndef VX30_SUPPORT_URL
#define VX30_SUPPORT_URL ""
#endif

// The entities beside the meter values.
constexpr const char* LinkKey = "link";
constexpr const char* AlertKey = "adtc_alert";
constexpr const char* CountKey = "adtc_count";
constexpr const char* TroubleCodeKey = "trouble_code";

// The topics every controller topic begins and ends with (TopicsOf).
constexpr std::string_view TopicStart = "vx30/";
constexpr std::string_view StatusEnd = "/status";

std::string Text(const DiscoverySettings& settings, std::string_view key,
                 std::string_view english) {
    return settings.Text ? settings.Text(key, english) : std::string(english);
}

std::string GatewayDeviceId(const std::string& gatewayId) {
    return "vx30-gw-" + EscapedId(gatewayId);
}

JsonDocument Origin() {
    JsonDocument origin = {{"name", OriginName}};
    if (*VX30_PROGRAM_VERSION != '\0') {
        origin["sw"] = VX30_PROGRAM_VERSION;
    }
    if (*VX30_SUPPORT_URL != '\0') {
        origin["url"] = VX30_SUPPORT_URL;
    }
    return origin;
}

// A text as a single-quoted Jinja2 string.
std::string JinjaString(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

// The port's identity names this device's bar code: a controller that
// took the port's place (replaced while the gateway was down) makes the
// old device unavailable instead of lending it its values.
JsonDocument BarCodeAvailability(const DiscoveredController& controller) {
    return {{"topic", controller.Topics.Identity},
            {"value_template", "{{ 'online' if value_json.barcode == " +
                                   JinjaString(controller.BarCode) + " else 'offline' }}"}};
}

// A value of the state topic as it is: a whole number stays whole (no
// "1502.0"), and a value there is none of yet (null) renders None, which
// Home Assistant shows as unknown instead of a made-up 0.
std::string StateValueTemplate(const char* key) {
    return std::string("{{ value_json.") + key + " }}";
}

char HexDigit(int value) {
    return "0123456789ABCDEF"[value & 15];
}

} // namespace

int MeterGaugeDecimals(int gauge) {
    if (gauge < 1 || gauge > MeterGaugeCount) {
        return 0;
    }
    const int digits = MeterGaugeScales[gauge - 1].Digits;
    return digits < 0 ? -digits : 0;
}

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

std::string EscapedId(std::string_view text) {
    std::string id;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= 'a' && byte <= 'z');
        if (kept) {
            id += c;
        } else {
            id += '_';
            id += HexDigit(byte >> 4);
            id += HexDigit(byte);
        }
    }
    return id;
}

std::string ControllerDeviceId(const std::string& gatewayId, const std::string& name,
                               const std::string& barCode) {
    if (barCode.empty()) {
        return "vx30-port-" + EscapedId(gatewayId) + "-" + EscapedId(name);
    }
    return "vx30_" + EscapedId(barCode);
}

std::string DeviceConfigTopic(const std::string& prefix, const std::string& deviceId) {
    return prefix + "/device/" + deviceId + "/config";
}

DiscoveryMessage ControllerDiscovery(const DiscoverySettings& settings,
                                     const DiscoveredController& controller) {
    const std::string id =
        ControllerDeviceId(settings.GatewayId, controller.Name, controller.BarCode);
    const std::string gatewayStatus = GatewayStatusTopic(settings.GatewayId);

    JsonDocument device = {{"identifiers", JsonDocument::array({id})},
                           {"name", controller.Name},
                           {"manufacturer", Manufacturer},
                           {"model", Model},
                           {"via_device", GatewayDeviceId(settings.GatewayId)}};
    if (!controller.BarCode.empty()) {
        device["serial_number"] = controller.BarCode;
    }
    if (!controller.Firmware.empty()) {
        device["sw_version"] = controller.Firmware;
    }

    JsonDocument components = JsonDocument::object();
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        const MeterSensor& sensor = MeterSensors[gauge - 1];
        const int row = MeterGaugeHintRows[gauge - 1];
        JsonDocument config = {
            {"p", "sensor"},
            {"name", Text(settings, std::string("HomeAssistant->") + sensor.Key, sensor.Name)},
            {"unique_id", id + "_" + sensor.Key},
            {"value_template", StateValueTemplate(sensor.Key)},
            {"unit_of_measurement", HomeAssistantUnit(ItemUnitText(row))},
            {"state_class", sensor.StateClass},
            {"suggested_display_precision", MeterGaugeDecimals(gauge)}};
        if (sensor.DeviceClass != nullptr) {
            config["device_class"] = sensor.DeviceClass;
        }
        components[sensor.Key] = std::move(config);
    }

    components[LinkKey] = {
        {"p", "binary_sensor"},
        {"name", Text(settings, "HomeAssistant->link", "Link")},
        {"unique_id", id + "_" + LinkKey},
        {"state_topic", controller.Topics.Status},
        {"payload_on", OnlinePayload},
        {"payload_off", OfflinePayload},
        {"device_class", "connectivity"},
        {"entity_category", "diagnostic"},
        // The link tells the controller's state itself rather than
        // vanishing with it.
        {"availability", {{{"topic", gatewayStatus}}, BarCodeAvailability(controller)}}};

    components[AlertKey] = {
        {"p", "binary_sensor"},
        {"name", Text(settings, "HomeAssistant->adtc_alert", "Trouble code alert")},
        {"unique_id", id + "_" + AlertKey},
        {"state_topic", controller.Topics.Adtc},
        {"value_template", "{{ 'ON' if value_json.alert != 0 else 'OFF' }}"},
        {"device_class", "problem"}};

    components[CountKey] = {
        {"p", "sensor"},
        {"name", Text(settings, "HomeAssistant->adtc_count", "Active trouble codes")},
        {"unique_id", id + "_" + CountKey},
        {"state_topic", controller.Topics.Adtc},
        {"value_template", "{{ value_json.count }}"},
        {"state_class", "measurement"},
        {"suggested_display_precision", 0}};

    // Trouble codes as events an automation can trigger on; the other
    // kinds of the events topic render empty, which Home Assistant passes
    // over.
    components[TroubleCodeKey] = {
        {"p", "event"},
        {"name", Text(settings, "HomeAssistant->trouble_code", "Trouble code")},
        {"unique_id", id + "_" + TroubleCodeKey},
        {"state_topic", controller.Topics.Events},
        {"event_types", JsonDocument::array({"code-appeared", "code-cleared"})},
        {"value_template",
         "{% if value_json.get('kind') in ['code-appeared', 'code-cleared'] %}"
         "{{ {'event_type': value_json.kind, 'spn': value_json.get('spn'), "
         "'fmi': value_json.get('fmi'), 'occurrences': value_json.get('occurrences'), "
         "'spn_text': value_json.get('spn_text'), 'fmi_text': value_json.get('fmi_text'), "
         "'engine_hours': value_json.get('engine_hours')} | to_json }}{% endif %}"}};

    JsonDocument config = {{"dev", std::move(device)},
                           {"o", Origin()},
                           {"cmps", std::move(components)},
                           {"state_topic", controller.Topics.State},
                           {"availability",
                            {{{"topic", gatewayStatus}},
                             {{"topic", controller.Topics.Status}},
                             BarCodeAvailability(controller)}},
                           {"availability_mode", "all"},
                           {"payload_available", OnlinePayload},
                           {"payload_not_available", OfflinePayload}};
    return {DeviceConfigTopic(settings.Prefix, id), JsonText(config)};
}

DiscoveryMessage GatewayDiscovery(const DiscoverySettings& settings) {
    const std::string id = GatewayDeviceId(settings.GatewayId);
    const std::string status = GatewayStatusTopic(settings.GatewayId);
    std::string name = Text(settings, "HomeAssistant->gateway", "VX-30 gateway %1");
    const size_t mark = name.find("%1");
    if (mark != std::string::npos) {
        name.replace(mark, 2, settings.GatewayId);
    }
    JsonDocument device = {{"identifiers", JsonDocument::array({id})},
                           {"name", name},
                           {"manufacturer", Manufacturer},
                           {"model", std::string(Model) + " gateway"}};
    if (*VX30_PROGRAM_VERSION != '\0') {
        device["sw_version"] = VX30_PROGRAM_VERSION;
    }
    const auto figure = [&](const char* key, const char* english, const char* stateClass) {
        return JsonDocument{{"p", "sensor"},
                            {"name", Text(settings, std::string("HomeAssistant->") + key, english)},
                            {"unique_id", id + "_" + key},
                            {"value_template", StateValueTemplate(key)},
                            {"state_class", stateClass},
                            {"suggested_display_precision", 0},
                            {"entity_category", "diagnostic"},
                            {"availability_topic", status}};
    };
    JsonDocument components = JsonDocument::object();
    // The connection itself: "off" when the broker publishes the will,
    // rather than unavailable.
    components["online"] = {{"p", "binary_sensor"},
                            {"name", Text(settings, "HomeAssistant->online", "Online")},
                            {"unique_id", id + "_online"},
                            {"state_topic", status},
                            {"payload_on", OnlinePayload},
                            {"payload_off", OfflinePayload},
                            {"device_class", "connectivity"},
                            {"entity_category", "diagnostic"}};
    components["controllers_linked"] =
        figure("controllers_linked", "Controllers linked", "measurement");
    components["reconnects"] = figure("reconnects", "Broker reconnects", "total_increasing");
    components["outbox"] = figure("outbox", "Events waiting", "measurement");
    JsonDocument config = {{"dev", std::move(device)},
                           {"o", Origin()},
                           {"cmps", std::move(components)},
                           {"state_topic", GatewayStateTopic(settings.GatewayId)},
                           {"payload_available", OnlinePayload},
                           {"payload_not_available", OfflinePayload}};
    return {DeviceConfigTopic(settings.Prefix, id), JsonText(config)};
}

DiscoveryMessage DeviceRemoval(const DiscoverySettings& settings, const std::string& deviceId) {
    return {DeviceConfigTopic(settings.Prefix, deviceId), ""};
}

bool ReadRetainedDevice(const DiscoverySettings& settings, const std::string& topic,
                        const std::string& payload, RetainedDevice& device) {
    const std::string start = settings.Prefix + "/device/";
    const std::string end = "/config";
    if (payload.empty() || topic.size() <= start.size() + end.size() ||
        topic.compare(0, start.size(), start) != 0 ||
        topic.compare(topic.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    const JsonDocument config = JsonDocument::parse(payload, nullptr, false);
    if (!config.is_object()) {
        return false;
    }
    const auto dev = config.find("dev");
    if (dev == config.end() || !dev->is_object() ||
        dev->value("via_device", std::string()) != GatewayDeviceId(settings.GatewayId)) {
        return false;
    }
    // The controller's status is the second availability topic.
    const auto availability = config.find("availability");
    if (availability == config.end() || !availability->is_array() || availability->size() < 2 ||
        !availability->at(1).is_object()) {
        return false;
    }
    const std::string status = availability->at(1).value("topic", std::string());
    if (status.size() <= TopicStart.size() + StatusEnd.size() ||
        status.compare(0, TopicStart.size(), TopicStart) != 0 ||
        status.compare(status.size() - StatusEnd.size(), StatusEnd.size(), StatusEnd) != 0) {
        return false;
    }
    device.DeviceId = topic.substr(start.size(), topic.size() - start.size() - end.size());
    device.Name =
        status.substr(TopicStart.size(), status.size() - TopicStart.size() - StatusEnd.size());
    return true;
}

std::string LegacyProbeTopic(const std::string& prefix) {
    return prefix + "/sensor/+/" + MeterSensors[0].Key + "/config";
}

bool ReadLegacyConfig(const DiscoverySettings& settings, const std::string& topic,
                      const std::string& payload, LegacyDevice& legacy) {
    const std::string start = settings.Prefix + "/sensor/";
    const std::string end = std::string("/") + MeterSensors[0].Key + "/config";
    if (payload.empty() || topic.size() <= start.size() + end.size() ||
        topic.compare(0, start.size(), start) != 0 ||
        topic.compare(topic.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    const std::string node = topic.substr(start.size(), topic.size() - start.size() - end.size());
    if (node.rfind("vx30_", 0) != 0 || node.find('/') != std::string::npos) {
        return false;
    }
    const JsonDocument config = JsonDocument::parse(payload, nullptr, false);
    if (!config.is_object()) {
        return false;
    }
    // Its first availability topic is the status of the gateway that made it.
    const auto availability = config.find("availability");
    const auto device = config.find("device");
    if (availability == config.end() || !availability->is_array() || availability->size() < 2 ||
        !availability->at(0).is_object() || !availability->at(1).is_object() ||
        availability->at(0).value("topic", std::string()) !=
            GatewayStatusTopic(settings.GatewayId) ||
        device == config.end() || !device->is_object()) {
        return false;
    }
    const std::string status = availability->at(1).value("topic", std::string());
    if (status.size() <= TopicStart.size() + StatusEnd.size() ||
        status.compare(0, TopicStart.size(), TopicStart) != 0 ||
        status.compare(status.size() - StatusEnd.size(), StatusEnd.size(), StatusEnd) != 0) {
        return false;
    }
    legacy.Node = node;
    legacy.Controller.Name =
        status.substr(TopicStart.size(), status.size() - TopicStart.size() - StatusEnd.size());
    legacy.Controller.BarCode = device->value("serial_number", std::string());
    legacy.Controller.Firmware = device->value("sw_version", std::string());
    legacy.Controller.Topics = TopicsOf(legacy.Controller.Name);
    return !legacy.Controller.BarCode.empty();
}

std::vector<std::string> LegacyConfigTopics(const std::string& prefix, const std::string& node) {
    std::vector<std::string> topics;
    const auto topic = [&](const char* component, const char* key) {
        return prefix + "/" + component + "/" + node + "/" + key + "/config";
    };
    for (const MeterSensor& sensor : MeterSensors) {
        topics.push_back(topic("sensor", sensor.Key));
    }
    topics.push_back(topic("binary_sensor", LinkKey));
    topics.push_back(topic("binary_sensor", AlertKey));
    topics.push_back(topic("sensor", CountKey));
    return topics;
}

} // namespace vx30::gateway
