#pragma once

#include <QString>
#include <QStringList>

namespace vx30 {

// Command-line options for scripts and Linux users; without them the program
// starts as it always does.
struct StartOptions {
    QString Port;          // --port PATH: put this port into the port box
    bool Connect = false;  // --connect: connect at start as the connect button would
    bool ShowHelp = false; // --help
    QString Error;         // why the command line was refused; empty when it was not
    QString HelpText;
};

// arguments as QCoreApplication::arguments() gives them, program name first.
StartOptions ParseStartOptions(const QStringList& arguments);

} // namespace vx30
