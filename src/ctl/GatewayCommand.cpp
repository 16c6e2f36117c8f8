#include "ctl/Commands.h"

#include "ctl/UsageTexts.h"
#include "gateway/Gateway.h"
#include "gateway/GatewayOptions.h"
#include "history/DayFileName.h"
#include "mqtt/MqttLibrary.h"
#include "tool/ExitCodes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vx30::ctl {

using namespace gateway;
using namespace tool;

namespace {

// What scripts/bench-gateway changes to measure the gateway against other
// ways of saving; unset, the gateway's own way.
GatewaySaving SavingFromEnvironment() {
    GatewaySaving saving;
    if (const char* saves = std::getenv("VX30_GATEWAY_SAVES")) {
        saving.OnWriterThread = std::strcmp(saves, "inline") != 0;
    }
    if (const char* spread = std::getenv("VX30_GATEWAY_SAVE_SPREAD")) {
        saving.Spread = std::strcmp(spread, "0") != 0;
    }
    if (const char* first = std::getenv("VX30_GATEWAY_SAVE_AT")) {
        saving.FirstOffset = static_cast<int32_t>(std::strtol(first, nullptr, 10));
    }
    return saving;
}

int RunGateway(const ParsedArguments& arguments, const CommandContext& context) {
    GatewayOptions options;
    if (const auto exit =
            ReadGatewayOptions(arguments, context, options, std::getenv(PasswordVariable))) {
        return *exit;
    }
    for (const GatewayPort& port : options.Ports) {
        const std::string folder = ControllerFolder(options.RecordFolder, port.Name);
        if (!CreateRecordFolder(folder)) {
            Complain(context, "cannot make the folder " + RecordFolderPath(folder) + ": " +
                                  std::strerror(errno));
            return ExitFailure;
        }
    }
    const char* trace = std::getenv("VX30_GATEWAY_TRACE");
    mqtt::MqttLibrary library;
    Gateway gateway(std::move(options), SavingFromEnvironment(), context,
                    trace != nullptr ? trace : "");
    return gateway.Run();
}

} // namespace

Command GatewayCommand() {
    return {"gateway", GatewayUsage, GatewayOptionRules(), RunGateway};
}

} // namespace vx30::ctl
