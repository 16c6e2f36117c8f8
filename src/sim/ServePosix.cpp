#include "sim/Serve.h"

#include "platform/SerialPort.h"
#include "sim/ControlCommands.h"
#include "sim/ControlFifo.h"
#include "sim/ControllerModel.h"
#include "sim/DeviceLink.h"
#include "sim/LineServer.h"
#include "sim/ListenAddress.h"
#include "sim/PseudoTerminal.h"
#include "sim/TcpListener.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>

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

LineServerOptions ServeOptions(const SimOptions& options) {
    LineServerOptions serve;
    serve.BytesPerSecond = options.Pacing ? 3840 : 0;
    serve.Verbose = options.Verbose;
    return serve;
}

// Waits for a client on the listener; -1 on a stop request.
int AwaitClient(TcpListener& listener, const sigset_t* waitMask, bool verbose) {
    while (stopRequested == 0) {
        pollfd watch{listener.Descriptor(), POLLIN, 0};
        if (ppoll(&watch, 1, nullptr, waitMask) <= 0) {
            continue;
        }
        std::string peer;
        const int client = listener.Accept(peer);
        if (client >= 0) {
            if (verbose) {
                std::fprintf(stderr, "vx30-sim: %s connected\n", peer.c_str());
            }
            return client;
        }
    }
    return -1;
}

// A raw serial device server: one client at a time, as most boxes in
// their default setting. A second client is accepted and closed at once,
// so it learns straight away that the port is taken instead of waiting in
// the backlog; the first keeps the controller. When the client goes, the
// next one is served; the controller model stays as it was, like a
// controller that stays powered.
bool ServeListening(const SimOptions& options, ControllerModel& model, LineServerOptions serve,
                    const sigset_t* waitMask, std::string& error) {
    PortAddress address;
    if (!ParseListenAddress(options.ListenAddress, address, error)) {
        return false;
    }
    TcpListener listener;
    if (!listener.Open(address, error)) {
        return false;
    }
    std::printf("%s\n", listener.Address().c_str());
    std::fflush(stdout);
    serve.ListenDescriptor = listener.Descriptor();
    serve.ListenReady = [&] {
        std::string peer;
        const int refused = listener.Accept(peer);
        if (refused >= 0) {
            if (options.Verbose) {
                std::fprintf(stderr, "vx30-sim: %s refused: the port is taken\n", peer.c_str());
            }
            ::close(refused);
        }
    };
    while (stopRequested == 0) {
        const int client = AwaitClient(listener, waitMask, options.Verbose);
        if (client < 0) {
            break;
        }
        std::string why;
        const bool stopped = ServeLine(client, model, serve, stopRequested, waitMask, why);
        ::close(client);
        if (stopped) {
            break;
        }
        if (options.Verbose) {
            std::fprintf(stderr, "vx30-sim: client gone: %s\n", why.c_str());
        }
    }
    return true;
}

} // namespace

bool Serve(const SimOptions& options, std::string& error) {
    const sigset_t waitMask = CatchStopSignals();
    ControllerModel model(options.Settings);
    model.Faults() = options.Faults;
    ServedLine line;
    const bool listening = !options.ListenAddress.empty();
    if (!listening && !OpenServedLine(options, line, error)) {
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

    LineServerOptions serve = ServeOptions(options);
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
    if (listening) {
        return ServeListening(options, model, serve, &waitMask, error);
    }

    std::printf("%s\n", line.Path.c_str());
    std::fflush(stdout);
    const bool stoppedCleanly =
        ServeLine(line.Descriptor, model, serve, stopRequested, &waitMask, error);
    if (!options.LinkPath.empty()) {
        RemoveDeviceLink(options.LinkPath, line.Path);
    }
    return stoppedCleanly;
}

} // namespace vx30::sim
