#pragma once

#include "mqtt/MqttClient.h"
#include "tool/CommandContext.h"
#include "tool/CommandLine.h"
#include "tool/LanguageChoice.h"
#include "web/WebServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx30::gateway {

// One controller: --port NAME=PATH.
struct GatewayPort {
    std::string Name;
    std::string Path;
};

struct GatewayOptions {
    std::vector<GatewayPort> Ports;
    uint8_t SlaveAddress = 6;
    std::string RecordFolder; // holds a folder per controller (ControllerFolder)
    // The event store the sessions record into and the events topics are
    // published from: --events, else vx30-events.sqlite in RecordFolder.
    std::string EventsFile;
    std::string GatewayId;
    bool Discovery = true;
    tool::LanguageChoice Language;
    // The connection: broker, TLS files, user and password. The client id
    // and the will follow from the gateway id. No broker without --mqtt.
    bool UseMqtt = true;
    mqtt::ClientSettings Mqtt;
    // The web page: none without --http.
    std::optional<web::WebServerOptions> Web;
};

// Where a controller's day files go: its own folder in --record-dir,
// DIR/NAME/Record/<yyyymmdd>-<bar code>.rec, so that two controllers never
// share a day file (not even two that report the same bar code).
std::string ControllerFolder(const std::string& recordFolder, const std::string& name);

// The environment variable a password may come from, when there is no
// --mqtt-password-file.
inline constexpr const char* PasswordVariable = "VX30_MQTT_PASSWORD";

// The options gateway takes.
std::vector<tool::OptionRule> GatewayOptionRules();

// The options of a --config file: a JSON object whose keys are the
// options' names without the dashes. A value option takes a string (or a
// number); "port" takes a list of "NAME=PATH" texts or an object of NAME:
// PATH; a flag takes true or false. What it holds goes into parsed as if
// given on the command line; an option given both ways is refused.
bool ReadConfigOptions(const std::string& path, const std::vector<tool::OptionRule>& rules,
                       tool::ParsedArguments& parsed, std::string& error, bool& unreadable);

// Every option, from the command line and the --config file, checked. The
// exit status when something is wrong (said on stderr); warnings (a
// password file others can read) go to stderr as well.
std::optional<int> ReadGatewayOptions(const tool::ParsedArguments& arguments,
                                      const tool::CommandContext& context, GatewayOptions& options,
                                      const char* environmentPassword);

} // namespace vx30::gateway
