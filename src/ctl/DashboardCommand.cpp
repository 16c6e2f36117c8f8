#include "ctl/Commands.h"

#include "ctl/UsageTexts.h"
#include "gateway/Dashboard.h"
#include "gateway/GatewayOptions.h"
#include "mqtt/MqttLibrary.h"

#include <cstdlib>

namespace vx30::ctl {

using namespace gateway;
using namespace tool;

namespace {

int RunDashboard(const ParsedArguments& arguments, const CommandContext& context) {
    DashboardOptions options;
    if (const auto exit =
            ReadDashboardOptions(arguments, context, options, std::getenv(PasswordVariable))) {
        return *exit;
    }
    mqtt::MqttLibrary library;
    Dashboard dashboard(std::move(options), context);
    return dashboard.Run();
}

} // namespace

Command DashboardCommand() {
    return {"dashboard", DashboardUsage, DashboardOptionRules(), RunDashboard};
}

} // namespace vx30::ctl
