// vx30ctl: the headless front end of VX-30 Remote.

#include "ctl/Commands.h"
#include "ctl/ProgramFolder.h"
#include "platform/Console.h"
#include "platform/Process.h"
#include "tool/StopSignal.h"

int main(int argc, char** argv) {
    const vx30::ConsoleProgram console;
    // The process keeps the "C" locale: numbers go out with "." whatever the
    // user's settings, as scripts and spreadsheets read them.
    vx30::tool::InstallStopSignals();
    vx30::tool::CommandContext context;
    context.ProgramFolder = vx30::ctl::ProgramFolder(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> arguments = vx30::CommandLineArguments(argc, argv);
    return vx30::ctl::RunVx30ctl(arguments, context);
}
