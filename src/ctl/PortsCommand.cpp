#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/UsageTexts.h"
#include "platform/PortList.h"

namespace vx30::ctl {

namespace {

int RunPorts(const ParsedArguments& arguments, const CommandContext& context) {
    if (!arguments.Positional.empty()) {
        return UsageError(context, "ports", "unexpected argument " + arguments.Positional[0]);
    }
    std::string lines;
    for (const std::string& port : ListPorts()) {
        lines += port;
        lines += '\n';
    }
    return WriteOutput(context, lines) ? ExitSuccess : ExitFailure;
}

} // namespace

Command PortsCommand() {
    return {"ports", PortsUsage, {}, RunPorts};
}

} // namespace vx30::ctl
