#include "ctl/Commands.h"

#include "ctl/UsageTexts.h"
#include "platform/PortList.h"
#include "tool/ExitCodes.h"

namespace vx30::ctl {

using namespace tool;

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
