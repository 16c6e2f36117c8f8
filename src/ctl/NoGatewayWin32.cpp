// The gateway is a Linux service (libmosquitto, systemd): the Windows
// build keeps the command's name so that its help and a call to it say
// so, instead of an unknown command.
#include "ctl/Commands.h"

#include "tool/ExitCodes.h"

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr const char* NoGatewayUsage =
    "Usage: vx30ctl gateway ...\n"
    "\n"
    "The gateway, which publishes controllers to an MQTT broker, runs on Linux;\n"
    "this Windows build of vx30ctl does not have it.\n";

constexpr const char* NoDashboardUsage =
    "Usage: vx30ctl dashboard ...\n"
    "\n"
    "The dashboard, which serves a broker's controllers as a web page, runs on\n"
    "Linux; this Windows build of vx30ctl does not have it.\n";

int RunNoDashboard(const ParsedArguments&, const CommandContext& context) {
    Complain(context, "the dashboard runs on Linux only; this Windows build does not have it");
    return ExitUsage;
}

int RunNoGateway(const ParsedArguments&, const CommandContext& context) {
    Complain(context, "the gateway runs on Linux only; this Windows build does not have it");
    return ExitUsage;
}

} // namespace

Command GatewayCommand() {
    return {"gateway", NoGatewayUsage, {}, RunNoGateway};
}

Command DashboardCommand() {
    return {"dashboard", NoDashboardUsage, {}, RunNoDashboard};
}

} // namespace vx30::ctl
