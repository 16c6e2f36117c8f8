#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/UsageTexts.h"

namespace vx30::ctl {

int RunVx30ctl(const std::vector<std::string>& arguments, const CommandContext& context) {
    if (arguments.empty()) {
        std::fputs(MainUsage, context.Err);
        return ExitUsage;
    }
    const std::string& command = arguments[0];
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h" || command == "help") {
        return WriteOutput(context, MainUsage) ? ExitSuccess : ExitFailure;
    }
    if (command == "ports") {
        return RunPorts(rest, context);
    }
    if (command == "monitor") {
        return RunMonitor(rest, context);
    }
    if (command == "log") {
        return RunLog(rest, context);
    }
    if (command == "picture") {
        return RunPicture(rest, context);
    }
    if (command == "params") {
        return RunParams(rest, context);
    }
    if (command == "export") {
        return RunExport(rest, context);
    }
    if (command == "frame") {
        return RunFrame(rest, context);
    }
    std::fprintf(context.Err, "vx30ctl: unknown command %s (see vx30ctl --help)\n",
                 command.c_str());
    return ExitUsage;
}

} // namespace vx30::ctl
