// vx30ctl: the headless front end of VX-30 Remote.

#include "ctl/Commands.h"
#include "ctl/ProgramFolder.h"
#include "ctl/StopSignal.h"

#include <clocale>

int main(int argc, char** argv) {
    using namespace vx30::ctl;
    // Numbers are written with "." whatever the locale: the output is read
    // by scripts and spreadsheets.
    std::setlocale(LC_ALL, "C");
    InstallStopSignals();
    CommandContext context;
    context.ProgramFolder = ProgramFolder(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunVx30ctl(arguments, context);
}
