#pragma once

#include "gateway/DashboardFeed.h"
#include "mqtt/MqttClient.h"
#include "tool/CommandContext.h"
#include "tool/CommandLine.h"
#include "tool/LanguageChoice.h"
#include "web/FleetModel.h"
#include "web/WebServer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx30::gateway {

struct DashboardOptions {
    mqtt::ClientSettings Mqtt;
    web::WebServerOptions Web;
    tool::LanguageChoice Language;
};

std::vector<tool::OptionRule> DashboardOptionRules();

// Every option, checked; the exit status when something is wrong (said on
// stderr).
std::optional<int> ReadDashboardOptions(const tool::ParsedArguments& arguments,
                                        const tool::CommandContext& context,
                                        DashboardOptions& options, const char* environmentPassword);

// `vx30ctl dashboard`: the page fed from a broker. One MQTT connection
// subscribed to every gateway's topics on a loop of its own, feeding the
// same page as a gateway's; the web library serves it on its own thread.
class Dashboard final : private mqtt::ClientListener {
public:
    Dashboard(DashboardOptions options, const tool::CommandContext& context);
    ~Dashboard() override;

    // Runs until SIGINT, SIGTERM or SIGHUP. The exit status.
    int Run();

private:
    void Connected() override;
    void Disconnected(const std::string& reason, int64_t retryInMs) override;
    void MessageArrived(const std::string& topic, const std::string& payload) override;
    void Note(const std::string& line) const;

    DashboardOptions options_;
    const tool::CommandContext& context_;
    web::FleetModel model_;
    DashboardFeed feed_;
    std::unique_ptr<web::WebServer> server_;
    mqtt::Client client_;
};

} // namespace vx30::gateway
