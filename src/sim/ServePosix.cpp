#include "sim/Serve.h"

#include "platform/SerialPort.h"
#include "sim/ControlCommands.h"
#include "sim/ControlFifo.h"
#include "sim/ControllerModel.h"
#include "sim/DeviceLink.h"
#include "sim/LineServer.h"
#include "sim/PseudoTerminal.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace vx30::sim {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// The stop signals are blocked except while waiting, so none is lost
// between a check of the flag and the wait. Returns the mask to wait with.
sigset_t CatchStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGHUP);
    struct sigaction onStop {};
    onStop.sa_handler = RequestStop;
    sigemptyset(&onStop.sa_mask);
    sigaction(SIGINT, &onStop, nullptr);
    sigaction(SIGTERM, &onStop, nullptr);
    sigaction(SIGHUP, &onStop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return waitMask;
}

// The line the controller answers on: the serial device given with --port,
// or a pseudo-terminal of its own.
struct ServedLine {
    PseudoTerminal Terminal;
    SerialPort Port;
    int Descriptor = -1;
    std::string Path;
};

bool OpenServedLine(const SimOptions& options, ServedLine& line, std::string& error) {
    if (!options.PortPath.empty()) {
        SerialSettingTexts texts;
        texts.PortName = options.PortPath;
        if (!line.Port.Open(texts)) {
            error = options.PortPath + ": " + SerialErrorText(line.Port.LastError());
            return false;
        }
        line.Descriptor = line.Port.Descriptor();
        line.Path = options.PortPath;
        return true;
    }
    if (!line.Terminal.Open(error)) {
        return false;
    }
    line.Descriptor = line.Terminal.Descriptor();
    line.Path = line.Terminal.Path();
    return true;
}

} // namespace

bool Serve(const SimOptions& options, std::string& error) {
    const sigset_t waitMask = CatchStopSignals();
    ControllerModel model(options.Settings);
    model.Faults() = options.Faults;
    ServedLine line;
    if (!OpenServedLine(options, line, error)) {
        return false;
    }
    if (!options.LinkPath.empty() && !MakeDeviceLink(options.LinkPath, line.Path, error)) {
        return false;
    }

    ControlFifo control;
    if (!options.ControlPath.empty() && !control.Open(options.ControlPath, error)) {
        if (!options.LinkPath.empty()) {
            RemoveDeviceLink(options.LinkPath, line.Path);
        }
        return false;
    }

    std::printf("%s\n", line.Path.c_str());
    std::fflush(stdout);

    LineServerOptions serve;
    serve.BytesPerSecond = options.Pacing ? 3840 : 0;
    serve.Verbose = options.Verbose;
    serve.ControlDescriptor = control.Descriptor();
    serve.ControlReady = [&] {
        control.ReadLines(
            [&](std::string_view command) {
                std::string why;
                if (!ApplyControlLine(command, model, options.Settings.Alert, why) &&
                    options.Verbose) {
                    std::fprintf(stderr, "vx30-sim: control line ignored: %s\n", why.c_str());
                }
            },
            [&](std::string_view start) {
                if (options.Verbose) {
                    std::fprintf(stderr,
                                 "vx30-sim: control line ignored: longer than %zu bytes: "
                                 "%.20s...\n",
                                 ControlFifo::MaxLine, std::string(start).c_str());
                }
            });
    };
    const bool stoppedCleanly =
        ServeLine(line.Descriptor, model, serve, stopRequested, &waitMask, error);
    if (!options.LinkPath.empty()) {
        RemoveDeviceLink(options.LinkPath, line.Path);
    }
    return stoppedCleanly;
}

} // namespace vx30::sim
