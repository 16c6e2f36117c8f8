#pragma once

#include "tool/CommandContext.h"
#include "tool/CommandLine.h"

#include <string>
#include <vector>

namespace vx30::ctl {

// One vx30ctl command: the name it is called by, its --help text, the
// options it takes and what it does with them. A new command is one more
// file with such a record and one more line in AllCommands.
struct Command {
    const char* Name;
    const char* Usage;
    std::vector<tool::OptionRule> Options;
    // Runs with the arguments split and --help answered; returns the exit
    // status (ExitCodes.h).
    int (*Run)(const tool::ParsedArguments& arguments, const tool::CommandContext& context);
};

Command PortsCommand();
Command MonitorCommand();
Command LogCommand();
Command GatewayCommand();
Command DashboardCommand();
Command PictureCommand();
Command ParamsCommand();
Command ExportCommand();
Command FrameCommand();
Command EventsCommand();

// Every command, in the order the main --help text lists them.
std::vector<Command> AllCommands();

// A command with the arguments after its name: a wrong command line is
// complained about, --help prints the command's usage text.
int RunCommand(const Command& command, const std::vector<std::string>& arguments,
               const tool::CommandContext& context);

// vx30ctl with its arguments (argv without the program name).
int RunVx30ctl(const std::vector<std::string>& arguments, const tool::CommandContext& context);

} // namespace vx30::ctl
