#include "ctl/Commands.h"

#include "ctl/UsageTexts.h"
#include "tool/ExitCodes.h"

namespace vx30::ctl {

using namespace tool;

std::vector<Command> AllCommands() {
    return {PortsCommand(),     MonitorCommand(), LogCommand(),    GatewayCommand(),
            DashboardCommand(), PictureCommand(), ParamsCommand(), EventsCommand(),
            ExportCommand(),    FrameCommand()};
}

int RunCommand(const Command& command, const std::vector<std::string>& arguments,
               const CommandContext& context) {
    ParsedArguments parsed;
    std::string error;
    if (!ParseCommandArguments(arguments, command.Options, parsed, error)) {
        return UsageError(context, command.Name, error);
    }
    if (parsed.Help) {
        return WriteOutput(context, command.Usage) ? ExitSuccess : ExitFailure;
    }
    return command.Run(parsed, context);
}

int RunVx30ctl(const std::vector<std::string>& arguments, const CommandContext& context) {
    if (arguments.empty()) {
        std::fputs(MainUsage, context.Err);
        return ExitUsage;
    }
    const std::string& name = arguments[0];
    if (name == "--help" || name == "-h" || name == "help") {
        return WriteOutput(context, MainUsage) ? ExitSuccess : ExitFailure;
    }
    for (const Command& command : AllCommands()) {
        if (name == command.Name) {
            return RunCommand(command, {arguments.begin() + 1, arguments.end()}, context);
        }
    }
    std::fprintf(context.Err, "vx30ctl: unknown command %s (see vx30ctl --help)\n", name.c_str());
    return ExitUsage;
}

} // namespace vx30::ctl
