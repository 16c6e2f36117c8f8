#include "app/ProgramApplication.h"
#include "app/ProgramWindows.h"
#include "app/QuitOnSignals.h"
#include "app/StartOptions.h"
#include "platform/CanvasFonts.h"

#include <cstdio>

int main(int argc, char** argv) {
    vx30::ProgramApplication application(argc, argv);
    vx30::RegisterFontSubstitutes();

    const vx30::StartOptions options = vx30::ParseStartOptions(application.arguments());
    if (!options.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.Error), qPrintable(options.HelpText));
        return 2;
    }
    if (options.ShowHelp) {
        std::fputs(qPrintable(options.HelpText), stdout);
        return 0;
    }

    vx30::ProgramWindows windows;
    // Ended from outside (Ctrl+C, logout, kill): leave the event loop, so the
    // windows are destroyed as after Exit and a recorded day is saved.
    vx30::QuitOnSignals quit([] { QCoreApplication::quit(); });
    windows.ApplyStartOptions(options);
    windows.Main().show();
    return application.exec();
}
