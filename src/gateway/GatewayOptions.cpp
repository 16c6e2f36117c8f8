#include "gateway/GatewayOptions.h"

#include "events/EventStore.h"
#include "gateway/GatewayNames.h"
#include "gateway/GatewayTopics.h"
#include "gateway/HomeAssistantDiscovery.h"
#include "gateway/WebOptions.h"
#include "platform/FileRead.h"
#include "tool/ExitCodes.h"
#include "tool/JsonText.h"
#include "tool/OptionValues.h"

#include <set>
#include <sys/stat.h>

namespace vx30::gateway {

using namespace tool;

namespace {

constexpr const char* Command = "gateway";
// A password file holds one line; a key or certificate a few kilobytes.
constexpr size_t PasswordFileCap = 4096;
constexpr size_t TlsFileCap = size_t{1} << 20;
// Each session holds its day in memory (about a megabyte) and has its share
// of the one 10 ms loop; more controllers than this belong on more
// gateways.
constexpr size_t MostPorts = 128;

// A name as a message shows it: a name of thousands of characters is cut,
// not echoed whole.
std::string ShownName(const std::string& name) {
    constexpr size_t Longest = 80;
    if (name.size() <= Longest) {
        return name;
    }
    size_t cut = Longest;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut; // not inside a UTF-8 character
    }
    return name.substr(0, cut) + "… (" + std::to_string(name.size()) + " bytes)";
}

const OptionRule* FindOption(const std::vector<OptionRule>& rules, const std::string& name) {
    for (const OptionRule& rule : rules) {
        if (name == rule.Name) {
            return &rule;
        }
    }
    return nullptr;
}

// A JSON value as an option's text: strings as they are, whole numbers
// written out.
bool ValueText(const JsonDocument& value, std::string& text) {
    if (value.is_string()) {
        text = value.get<std::string>();
        return true;
    }
    if (value.is_number_integer()) {
        text = std::to_string(value.get<int64_t>());
        return true;
    }
    return false;
}

bool TakeConfigEntry(const std::string& key, const JsonDocument& value, const OptionRule& rule,
                     ParsedArguments& config, std::string& error) {
    const std::string name = rule.Name;
    if (!rule.TakesValue) {
        if (!value.is_boolean()) {
            error = "\"" + key + "\" takes true or false";
            return false;
        }
        if (value.get<bool>()) {
            config.Flags.push_back(name);
        }
        return true;
    }
    if (rule.Repeatable && value.is_object()) {
        for (const auto& entry : value.items()) {
            std::string path;
            if (!ValueText(entry.value(), path)) {
                error = "\"" + key + "\" maps each name to a path";
                return false;
            }
            config.Repeated[name].push_back(entry.key() + "=" + path);
        }
        return true;
    }
    if (rule.Repeatable && value.is_array()) {
        for (const JsonDocument& item : value) {
            std::string text;
            if (!ValueText(item, text)) {
                error = "\"" + key + "\" takes a list of texts";
                return false;
            }
            config.Repeated[name].push_back(text);
        }
        return true;
    }
    std::string text;
    if (!ValueText(value, text)) {
        error = "\"" + key + "\" takes a text";
        return false;
    }
    if (rule.Repeatable) {
        config.Repeated[name].push_back(text);
    } else {
        config.Values[name] = text;
    }
    return true;
}

// The file's options joined to the command line's.
bool Merge(const ParsedArguments& config, const std::string& path, ParsedArguments& parsed,
           std::string& error) {
    for (const auto& [name, value] : config.Values) {
        if (parsed.Values.count(name) != 0) {
            error = name + " is given both on the command line and in " + path;
            return false;
        }
        parsed.Values[name] = value;
    }
    for (const auto& [name, values] : config.Repeated) {
        std::vector<std::string>& all = parsed.Repeated[name];
        all.insert(all.begin(), values.begin(), values.end());
    }
    for (const std::string& flag : config.Flags) {
        if (!parsed.Has(flag)) {
            parsed.Flags.push_back(flag);
        }
    }
    return true;
}

bool ReadPorts(const ParsedArguments& arguments, GatewayOptions& options, std::string& error) {
    std::set<std::string> names;
    std::set<std::string> paths;
    for (const std::string& port : arguments.All("--port")) {
        const size_t equals = port.find('=');
        if (equals == std::string::npos || equals + 1 == port.size()) {
            error = "--port takes NAME=PATH (got \"" + ShownName(port) + "\")";
            return false;
        }
        GatewayPort entry{port.substr(0, equals), port.substr(equals + 1)};
        if (!ValidTopicName(entry.Name)) {
            error = "the name \"" + ShownName(entry.Name) + "\" is not allowed: " + TopicNameRule();
            return false;
        }
        if (entry.Name == "gateway") {
            error = "the name \"gateway\" is taken by the gateway's own topics";
            return false;
        }
        if (!names.insert(entry.Name).second) {
            error = "the name " + entry.Name + " is given to two ports";
            return false;
        }
        if (!paths.insert(entry.Path).second) {
            error = "the port " + ShownName(entry.Path) + " is given twice";
            return false;
        }
        options.Ports.push_back(entry);
    }
    if (options.Ports.empty()) {
        error = "at least one --port NAME=PATH is needed";
        return false;
    }
    if (options.Ports.size() > MostPorts) {
        error = std::to_string(options.Ports.size()) + " ports given; one gateway takes at most " +
                std::to_string(MostPorts) + " (run another gateway for the rest)";
        return false;
    }
    return true;
}

// The first key that an object of the JSON text holds twice, at any depth
// (a parser keeps only the last, so a setting given twice would be lost
// without a word).
std::optional<std::string> TwiceGivenKey(const std::string& text) {
    std::vector<std::set<std::string>> objects;
    std::optional<std::string> twice;
    const auto look = [&](int /*depth*/, JsonDocument::parse_event_t event, JsonDocument& parsed) {
        switch (event) {
        case JsonDocument::parse_event_t::object_start:
            objects.emplace_back();
            break;
        case JsonDocument::parse_event_t::object_end:
            if (!objects.empty()) {
                objects.pop_back();
            }
            break;
        case JsonDocument::parse_event_t::key:
            if (!objects.empty() && !objects.back().insert(parsed.get<std::string>()).second &&
                !twice) {
                twice = parsed.get<std::string>();
            }
            break;
        default:
            break;
        }
        return true;
    };
    // Read only for the keys it reports; the document itself is not kept.
    const JsonDocument document = JsonDocument::parse(text, look, false);
    static_cast<void>(document);
    return twice;
}

bool ReadBroker(const ParsedArguments& arguments, GatewayOptions& options, std::string& error) {
    const auto url = arguments.Value("--mqtt");
    if (!url) {
        // The page alone is a whole setup: one box, one command, a browser.
        options.UseMqtt = false;
        for (const char* name : {"--mqtt-username", "--mqtt-password-file", "--mqtt-ca",
                                 "--mqtt-cert", "--mqtt-key"}) {
            if (arguments.Value(name)) {
                error = std::string(name) + " is for a broker: give --mqtt URL";
                return false;
            }
        }
        if (!arguments.Value("--http")) {
            error = "--mqtt mqtt://HOST:PORT (or mqtts://), --http ADDRESS:PORT, or both, "
                    "are needed";
            return false;
        }
        return true;
    }
    mqtt::ClientSettings& mqtt = options.Mqtt;
    if (!mqtt::ParseBrokerUrl(*url, mqtt.Broker, error)) {
        return false;
    }
    mqtt.CaFile = arguments.Value("--mqtt-ca").value_or("");
    mqtt.CertFile = arguments.Value("--mqtt-cert").value_or("");
    mqtt.KeyFile = arguments.Value("--mqtt-key").value_or("");
    if (mqtt.Broker.Tls && mqtt.CaFile.empty()) {
        error = "mqtts:// needs --mqtt-ca FILE, the authority that signed the broker's certificate";
        return false;
    }
    if (!mqtt.Broker.Tls && !(mqtt.CaFile + mqtt.CertFile + mqtt.KeyFile).empty()) {
        error = "--mqtt-ca, --mqtt-cert and --mqtt-key are for an mqtts:// broker";
        return false;
    }
    if (mqtt.CertFile.empty() != mqtt.KeyFile.empty()) {
        error = "--mqtt-cert and --mqtt-key go together";
        return false;
    }
    mqtt.Username = arguments.Value("--mqtt-username").value_or("");
    return true;
}

// The TLS files are read by libmosquitto at each connect: one that cannot
// be read now is a mistake to hear of at once, not a reconnect loop.
bool CheckTlsFiles(const mqtt::ClientSettings& mqtt, std::string& error) {
    const struct {
        const char* What;
        const std::string& Path;
    } files[] = {
        {"CA file", mqtt.CaFile}, {"certificate file", mqtt.CertFile}, {"key file", mqtt.KeyFile}};
    for (const auto& file : files) {
        if (file.Path.empty()) {
            continue;
        }
        std::string content;
        const FileReadResult read = ReadWholeFile(file.Path, TlsFileCap, content);
        if (read.Status != FileReadStatus::Ok) {
            error =
                std::string("cannot read the ") + file.What + " " + file.Path + ": " +
                (read.Status == FileReadStatus::Missing ? "No such file or directory" : read.Error);
            return false;
        }
    }
    return true;
}

// The password: the file's first line, or the environment's. The exit
// status when the file cannot be used.
std::optional<int> ReadPassword(const ParsedArguments& arguments, const CommandContext& context,
                                GatewayOptions& options, const char* environmentPassword) {
    mqtt::ClientSettings& mqtt = options.Mqtt;
    if (const auto path = arguments.Value("--mqtt-password-file")) {
        std::string content;
        const FileReadResult read = ReadWholeFile(*path, PasswordFileCap, content);
        if (read.Status != FileReadStatus::Ok) {
            Complain(context, "cannot read the password file " + *path + ": " +
                                  (read.Status == FileReadStatus::Missing
                                       ? std::string("No such file or directory")
                                       : read.Error));
            return ExitFailure;
        }
        const size_t end = content.find_first_of("\r\n");
        mqtt.Password = content.substr(0, end);
        if (mqtt.Password->empty()) {
            // Sent as it is, an empty password fails at the broker with
            // "not authorised", far from the cause.
            Complain(context, "the password file " + *path +
                                  " is empty (its first line is the "
                                  "password)");
            return ExitFailure;
        }
        struct stat info {};
        if (::stat(path->c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
            Complain(context, "warning: the password file " + *path +
                                  " can be read by other users (mode " + mode + "); chmod 600 it");
        }
    } else if (environmentPassword != nullptr) {
        mqtt.Password = std::string(environmentPassword);
    }
    if (mqtt.Password && mqtt.Username.empty()) {
        return UsageError(context, Command, "a password needs --mqtt-username NAME");
    }
    return std::nullopt;
}

// A topic the gateway publishes to or listens on as it is: no wildcard,
// no empty level at either end (a prefix gets "/..." appended).
bool ValidPublishTopic(const std::string& topic) {
    return !topic.empty() && topic.find_first_of("+#") == std::string::npos &&
           topic.front() != '/' && topic.back() != '/' && topic.find('\0') == std::string::npos;
}

} // namespace

std::string ControllerFolder(const std::string& recordFolder, const std::string& name) {
    return recordFolder + "/" + name;
}

std::vector<OptionRule> GatewayOptionRules() {
    std::vector<OptionRule> rules = {{"--port", true, true},
                                     {"--config", true},
                                     {"--mqtt", true},
                                     {"--mqtt-username", true},
                                     {"--mqtt-password-file", true},
                                     {"--mqtt-ca", true},
                                     {"--mqtt-cert", true},
                                     {"--mqtt-key", true},
                                     {"--gateway-id", true},
                                     {"--record-dir", true},
                                     {"--events", true},
                                     {"--slave", true},
                                     {"--no-discovery", false},
                                     {"--discovery-prefix", true},
                                     {"--ha-status-topic", true},
                                     {"--ha-interval", true},
                                     {"--language", true},
                                     {"--lang", true}};
    for (const OptionRule& rule : WebOptionRules()) {
        rules.push_back(rule);
    }
    return rules;
}

bool ReadConfigOptions(const std::string& path, const std::vector<OptionRule>& rules,
                       ParsedArguments& parsed, std::string& error, bool& unreadable) {
    unreadable = false;
    std::string text;
    const FileReadResult read = ReadWholeFile(path, TextFileSizeCap, text);
    if (read.Status != FileReadStatus::Ok) {
        unreadable = true;
        error = "cannot read the configuration " + path + ": " +
                (read.Status == FileReadStatus::Missing ? "No such file or directory" : read.Error);
        return false;
    }
    const JsonDocument document = JsonDocument::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = path + " is not a JSON object of options";
        return false;
    }
    if (const auto twice = TwiceGivenKey(text)) {
        error = path + ": \"" + ShownName(*twice) + "\" is given twice";
        return false;
    }
    ParsedArguments config;
    for (const auto& entry : document.items()) {
        const std::string name = "--" + entry.key();
        const OptionRule* rule = FindOption(rules, name);
        if (rule == nullptr || name == "--config") {
            error = path + ": unknown option \"" + ShownName(entry.key()) + "\"";
            return false;
        }
        if (!TakeConfigEntry(entry.key(), entry.value(), *rule, config, error)) {
            error = path + ": " + error;
            return false;
        }
    }
    return Merge(config, path, parsed, error);
}

std::optional<int> ReadGatewayOptions(const ParsedArguments& given, const CommandContext& context,
                                      GatewayOptions& options, const char* environmentPassword) {
    if (!given.Positional.empty()) {
        return UsageError(context, Command, "unexpected argument " + given.Positional[0]);
    }
    ParsedArguments arguments = given;
    std::string error;
    if (const auto config = given.Value("--config")) {
        bool unreadable = false;
        if (!ReadConfigOptions(*config, GatewayOptionRules(), arguments, error, unreadable)) {
            if (unreadable) {
                Complain(context, error);
                return ExitFailure;
            }
            return UsageError(context, Command, error);
        }
    }
    if (!ReadPorts(arguments, options, error) || !ReadBroker(arguments, options, error)) {
        return UsageError(context, Command, error);
    }
    if (const auto slave = arguments.Value("--slave")) {
        int64_t address = 0;
        if (!ParseWholeNumber(*slave, 1, 254, address)) {
            return UsageError(context, Command, "--slave takes a slave address from 1 to 254");
        }
        options.SlaveAddress = static_cast<uint8_t>(address);
    }
    options.GatewayId = arguments.Value("--gateway-id").value_or(DefaultGatewayId());
    if (!ValidTopicName(options.GatewayId)) {
        return UsageError(context, Command,
                          "the gateway id \"" + ShownName(options.GatewayId) +
                              "\" is not allowed: " + TopicNameRule());
    }
    options.RecordFolder = arguments.Value("--record-dir").value_or(context.ProgramFolder);
    if (options.RecordFolder.empty()) {
        return UsageError(context, Command, "--record-dir needs a folder");
    }
    options.EventsFile =
        arguments.Value("--events").value_or(options.RecordFolder + "/" + EventStoreFileName);
    if (options.EventsFile.empty()) {
        return UsageError(context, Command, "--events needs a file");
    }
    options.Discovery = !arguments.Has("--no-discovery");
    options.DiscoveryPrefix = arguments.Value("--discovery-prefix").value_or("homeassistant");
    if (!ValidPublishTopic(options.DiscoveryPrefix)) {
        return UsageError(context, Command,
                          "--discovery-prefix takes a topic without '+', '#' or a '/' at its ends");
    }
    options.HomeAssistantStatusTopic =
        arguments.Value("--ha-status-topic").value_or("homeassistant/status");
    if (!ValidPublishTopic(options.HomeAssistantStatusTopic)) {
        return UsageError(context, Command,
                          "--ha-status-topic takes a topic without '+', '#' or a '/' at its ends");
    }
    if (const auto interval = arguments.Value("--ha-interval")) {
        int64_t seconds = 0;
        if (!ParseWholeNumber(*interval, 1, 3600, seconds)) {
            return UsageError(context, Command, "--ha-interval takes seconds from 1 to 3600");
        }
        options.HomeAssistantIntervalMs = seconds * 1000;
    }
    if (const auto exit = ReadCommandLanguage(arguments, context, Command, options.Language)) {
        return exit;
    }
    if (options.UseMqtt) {
        if (const auto exit = ReadPassword(arguments, context, options, environmentPassword)) {
            return exit;
        }
    }
    WebOptionsRead web = ReadWebOptions(arguments);
    if (!web.Ok) {
        if (web.Unreadable) {
            Complain(context, web.Error);
            return ExitFailure;
        }
        return UsageError(context, Command, web.Error);
    }
    if (!web.Warning.empty()) {
        Complain(context, "warning: " + web.Warning);
    }
    options.Web = std::move(web.Options);
    if (!CheckTlsFiles(options.Mqtt, error)) {
        Complain(context, error);
        return ExitFailure;
    }
    options.Mqtt.ClientId = "vx30-gateway-" + options.GatewayId;
    options.Mqtt.WillTopic = GatewayStatusTopic(options.GatewayId);
    options.Mqtt.WillPayload = OfflinePayload;
    options.Mqtt.Subscriptions = {options.HomeAssistantStatusTopic};
    if (options.Discovery) {
        // The retained device configs read back at start (the gateway's
        // own, to clear a device whose controller left its port).
        options.Mqtt.Subscriptions.push_back(options.DiscoveryPrefix + "/device/+/config");
        // Per-entity configs of an earlier version, to be moved over.
        options.Mqtt.Subscriptions.push_back(LegacyProbeTopic(options.DiscoveryPrefix));
    }
    return std::nullopt;
}

} // namespace vx30::gateway
