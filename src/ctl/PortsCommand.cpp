#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/UsageTexts.h"
#include "platform/PortList.h"

namespace vx30::ctl {

int RunPorts(const std::vector<std::string>& arguments, const CommandContext& context) {
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, {}, parsed, error)) {
        return UsageError(context, "ports", error);
    }
    if (parsed.Help) {
        return WriteOutput(context, PortsUsage) ? ExitSuccess : ExitFailure;
    }
    if (!parsed.Positional.empty()) {
        return UsageError(context, "ports", "unexpected argument " + parsed.Positional[0]);
    }
    std::string lines;
    for (const std::string& port : ListPorts()) {
        lines += port;
        lines += '\n';
    }
    return WriteOutput(context, lines) ? ExitSuccess : ExitFailure;
}

} // namespace vx30::ctl
