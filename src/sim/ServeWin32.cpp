#include "sim/Serve.h"

#include "platform/Console.h"
#include "platform/SerialPort.h"
#include "platform/StopRequest.h"
#include "sim/ControllerModel.h"
#include "sim/PortServer.h"

#include <cstdio>
#include <string>

namespace vx30::sim {

bool Serve(const SimOptions& options, std::string& error) {
    if (!options.ControlPath.empty()) {
        // The control channel is a FIFO, which Windows does not have.
        error = "--control: Windows has no FIFOs; switch trouble codes on Linux";
        return false;
    }
    // Millisecond sleeps for the pacing, and Ctrl-C or a closed console as
    // an orderly stop.
    const ConsoleProgram console;
    InstallStopRequestHandlers(InterruptedCalls::Restart);
    ControllerModel model(options.Settings);
    model.Faults() = options.Faults;

    SerialPort port;
    SerialSettingTexts texts;
    texts.PortName = options.PortPath;
    if (!port.Open(texts)) {
        error = SerialErrorText(options.PortPath, port.LastError());
        return false;
    }
    std::printf("%s\n", options.PortPath.c_str());
    std::fflush(stdout);

    LineServerOptions serve;
    serve.BytesPerSecond = options.Pacing ? 3840 : 0;
    serve.Verbose = options.Verbose;
    std::string portError;
    if (!ServePort(
            port, model, serve, [] { return StopRequested(); }, portError)) {
        error = options.PortPath + ": " + portError + ": " + SerialErrorText(port.LastError());
        return false;
    }
    return true;
}

} // namespace vx30::sim
