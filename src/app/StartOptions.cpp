#include "app/StartOptions.h"

#include <QCommandLineParser>

namespace vx30 {

StartOptions ParseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("VX-30 Remote Display");
    const QCommandLineOption helpOption({"h", "help"}, "Show this help.");
    const QCommandLineOption portOption(
        "port", "Preselect the serial port PATH (for example /dev/ttyUSB0).", "PATH");
    const QCommandLineOption connectOption(
        "connect", "Connect at start, as the connect button of the RS-232 Setting window does.");
    parser.addOption(helpOption);
    parser.addOption(portOption);
    parser.addOption(connectOption);

    StartOptions options;
    options.HelpText = parser.helpText();
    if (!parser.parse(arguments)) {
        options.Error = parser.errorText();
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.Error = "Unexpected argument: " + parser.positionalArguments().first();
        return options;
    }
    options.ShowHelp = parser.isSet(helpOption);
    if (parser.isSet(portOption)) {
        options.Port = parser.value(portOption).trimmed();
        if (options.Port.isEmpty()) {
            options.Error = "The option --port needs a port path.";
            return options;
        }
    }
    options.Connect = parser.isSet(connectOption);
    return options;
}

} // namespace vx30
