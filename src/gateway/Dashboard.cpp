#include "gateway/Dashboard.h"

#include "gateway/GatewayNames.h"
#include "gateway/WebOptions.h"
#include "gateway/WebTables.h"
#include "mqtt/MqttLibrary.h"
#include "platform/FileRead.h"
#include "platform/Process.h"
#include "tool/DateTimeText.h"
#include "tool/ExitCodes.h"
#include "tool/StopSignal.h"
#include "views/PrintableText.h"

#include <chrono>
#include <thread>

namespace vx30::gateway {

using namespace tool;

namespace {

constexpr const char* Command = "dashboard";
constexpr size_t PasswordFileCap = 4096;
// The loop only reads the connection: messages wait in the socket meanwhile.
constexpr int64_t LoopPeriodMs = 10;

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string CannotRead(const std::string& what, const std::string& path,
                       const FileReadResult& read) {
    return "cannot read the " + what + " " + path + ": " +
           (read.Status == FileReadStatus::Missing ? std::string("No such file or directory")
                                                   : read.Error);
}

} // namespace

std::vector<OptionRule> DashboardOptionRules() {
    std::vector<OptionRule> rules = {
        {"--mqtt", true},     {"--mqtt-username", true}, {"--mqtt-password-file", true},
        {"--mqtt-ca", true},  {"--mqtt-cert", true},     {"--mqtt-key", true},
        {"--language", true}, {"--lang", true}};
    for (const OptionRule& rule : WebOptionRules()) {
        rules.push_back(rule);
    }
    return rules;
}

std::optional<int> ReadDashboardOptions(const ParsedArguments& arguments,
                                        const CommandContext& context, DashboardOptions& options,
                                        const char* environmentPassword) {
    if (!arguments.Positional.empty()) {
        return UsageError(context, Command, "unexpected argument " + arguments.Positional[0]);
    }
    const auto url = arguments.Value("--mqtt");
    if (!url) {
        return UsageError(context, Command, "--mqtt mqtt://HOST:PORT (or mqtts://) is required");
    }
    mqtt::ClientSettings& mqtt = options.Mqtt;
    std::string error;
    if (!mqtt::ParseBrokerUrl(*url, mqtt.Broker, error)) {
        return UsageError(context, Command, error);
    }
    mqtt.CaFile = arguments.Value("--mqtt-ca").value_or("");
    mqtt.CertFile = arguments.Value("--mqtt-cert").value_or("");
    mqtt.KeyFile = arguments.Value("--mqtt-key").value_or("");
    if (mqtt.Broker.Tls && mqtt.CaFile.empty()) {
        return UsageError(context, Command,
                          "mqtts:// needs --mqtt-ca FILE, the authority that signed the broker's "
                          "certificate");
    }
    if (!mqtt.Broker.Tls && !(mqtt.CaFile + mqtt.CertFile + mqtt.KeyFile).empty()) {
        return UsageError(context, Command,
                          "--mqtt-ca, --mqtt-cert and --mqtt-key are for an mqtts:// broker");
    }
    if (mqtt.CertFile.empty() != mqtt.KeyFile.empty()) {
        return UsageError(context, Command, "--mqtt-cert and --mqtt-key go together");
    }
    mqtt.Username = arguments.Value("--mqtt-username").value_or("");
    if (const auto path = arguments.Value("--mqtt-password-file")) {
        std::string content;
        const FileReadResult read = ReadWholeFile(*path, PasswordFileCap, content);
        if (read.Status != FileReadStatus::Ok) {
            Complain(context, CannotRead("password file", *path, read));
            return ExitFailure;
        }
        mqtt.Password = content.substr(0, content.find_first_of("\r\n"));
    } else if (environmentPassword != nullptr) {
        mqtt.Password = std::string(environmentPassword);
    }
    if (mqtt.Password && mqtt.Username.empty()) {
        return UsageError(context, Command, "a password needs --mqtt-username NAME");
    }
    WebOptionsRead web = ReadWebOptions(arguments);
    if (!web.Ok) {
        if (web.Unreadable) {
            Complain(context, web.Error);
            return ExitFailure;
        }
        return UsageError(context, Command, web.Error);
    }
    if (!web.Options) {
        return UsageError(context, Command, "--http ADDRESS:PORT is required: the page is its job");
    }
    if (!web.Warning.empty()) {
        Complain(context, "warning: " + web.Warning);
    }
    options.Web = std::move(*web.Options);
    if (const auto exit = ReadCommandLanguage(arguments, context, Command, options.Language)) {
        return exit;
    }
    // Several dashboards may watch one broker: each needs its own client id.
    mqtt.ClientId = "vx30-dashboard-" + DefaultGatewayId() + "-" + std::to_string(ProcessNumber());
    mqtt.Subscriptions.assign(std::begin(DashboardSubscriptions), std::end(DashboardSubscriptions));
    return std::nullopt;
}

Dashboard::Dashboard(DashboardOptions options, const CommandContext& context)
    : options_(std::move(options)), context_(context), model_(ProgramFleetTables()), feed_(model_),
      client_(options_.Mqtt, *this) {
    server_ = std::make_unique<web::WebServer>(
        model_, ProgramPageTexts(options_.Language.File.ReadContentOrEmpty()), nullptr,
        options_.Web);
}

Dashboard::~Dashboard() = default;

void Dashboard::Note(const std::string& line) const {
    std::fprintf(context_.Err, "%s %s\n", DateTimeText(SystemClock().Now(), ' ').c_str(),
                 PrintableText(line).c_str());
    std::fflush(context_.Err);
}

int Dashboard::Run() {
    const std::string problem = client_.SettingsProblem();
    if (!problem.empty()) {
        Complain(context_, problem);
        return ExitFailure;
    }
    std::string error;
    if (!server_->Start(error)) {
        Complain(context_, "cannot serve the web page: " + error);
        return ExitFailure;
    }
    Note("dashboard of the broker " + mqtt::BrokerText(options_.Mqtt.Broker) +
         (options_.Mqtt.Broker.Tls ? " (TLS)" : "") + ": web page at " +
         WebAddressText(options_.Web, server_->Port()));
    const auto start = std::chrono::steady_clock::now();
    while (!StopRequested()) {
        client_.Tick(std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count());
        std::this_thread::sleep_for(std::chrono::milliseconds(LoopPeriodMs));
    }
    Note("stopping");
    client_.Close();
    server_->Stop();
    return ExitSuccess;
}

void Dashboard::Connected() {
    Note("connected to the broker " + mqtt::BrokerText(options_.Mqtt.Broker));
}

void Dashboard::Disconnected(const std::string& reason, int64_t retryInMs) {
    Note("broker " + mqtt::BrokerText(options_.Mqtt.Broker) + ": " + reason + "; trying again in " +
         std::to_string((retryInMs + 999) / 1000) + " s");
}

void Dashboard::MessageArrived(const std::string& topic, const std::string& payload) {
    feed_.Message(topic, payload, WallMs());
}

} // namespace vx30::gateway
