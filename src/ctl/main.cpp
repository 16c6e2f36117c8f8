// vx30ctl: the headless front end of VX-30 Remote.

#include "ctl/Commands.h"
#include "ctl/ProgramFolder.h"
#include "ctl/StopSignal.h"
#include "platform/Console.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
    using namespace vx30::ctl;
    const vx30::ConsoleProgram console;
    // The process keeps the "C" locale: numbers go out with "." whatever the
    // user's settings, as scripts and spreadsheets read them.
    InstallStopSignals();
    CommandContext context;
    context.ProgramFolder = ProgramFolder(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> arguments = vx30::CommandLineArguments(argc, argv);
    return RunVx30ctl(arguments, context);
}
