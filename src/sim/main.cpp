// vx30-sim: a VX-30 controller on a pseudo-terminal or a serial port.

#include "platform/SerialPort.h"
#include "sim/ControllerModel.h"
#include "sim/LineServer.h"
#include "sim/SimOptions.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace vx30;
using namespace vx30::sim;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// A pseudo-terminal whose other end the program opens like a serial port.
// The simulator keeps that end open too, so the terminal outlives the
// program's disconnects and reconnects.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    std::string path;

    ~PseudoTerminal() {
        if (slave >= 0) {
            ::close(slave);
        }
        if (master >= 0) {
            ::close(master);
        }
    }

    bool Open(std::string& error) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            error = std::string("pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        char name[128];
        if (ptsname_r(master, name, sizeof name) != 0) {
            error = std::string("pseudo-terminal name: ") + std::strerror(errno);
            return false;
        }
        path = name;
        slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios settings{};
        if (slave < 0 || tcgetattr(slave, &settings) != 0) {
            error = std::string("pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        cfmakeraw(&settings);
        cfsetispeed(&settings, B38400);
        cfsetospeed(&settings, B38400);
        if (tcsetattr(slave, TCSANOW, &settings) != 0) {
            error = std::string("pseudo-terminal settings: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
};

// Points link at target, replacing an earlier link but never a file that is
// not one.
bool MakeLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        error = link + " exists and is not a symbolic link; leaving it alone";
        return false;
    }
    const std::string temporary = link + ".vx30-sim-" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), link.c_str()) != 0) {
        error = "link " + link + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Removes link if it still points at target (another simulator may have
// taken it over since).
void RemoveLink(const std::string& link, const std::string& target) {
    char pointsAt[4096];
    const ssize_t n = readlink(link.c_str(), pointsAt, sizeof pointsAt - 1);
    if (n > 0) {
        pointsAt[n] = '\0';
        if (target == pointsAt) {
            ::unlink(link.c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc - 1, argv + 1, options, error)) {
        std::fprintf(stderr, "vx30-sim: %s\nTry vx30-sim --help.\n", error.c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }

    // The stop signals are blocked except while waiting, so none is lost
    // between a check of the flag and the wait.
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

    ControllerModel model(options.Settings);
    model.Faults() = options.Faults;

    PseudoTerminal terminal;
    SerialPort port;
    int descriptor = -1;
    std::string path;
    if (!options.PortPath.empty()) {
        SerialSettingTexts texts;
        texts.PortName = options.PortPath;
        if (!port.Open(texts)) {
            std::fprintf(stderr, "vx30-sim: %s: %s\n", options.PortPath.c_str(),
                         SerialErrorText(port.LastError()).c_str());
            return 1;
        }
        descriptor = port.Descriptor();
        path = options.PortPath;
    } else {
        if (!terminal.Open(error)) {
            std::fprintf(stderr, "vx30-sim: %s\n", error.c_str());
            return 1;
        }
        descriptor = terminal.master;
        path = terminal.path;
    }
    if (!options.LinkPath.empty() && !MakeLink(options.LinkPath, path, error)) {
        std::fprintf(stderr, "vx30-sim: %s\n", error.c_str());
        return 1;
    }

    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    LineServerOptions serve;
    serve.BytesPerSecond = options.Pacing ? 3840 : 0;
    serve.Verbose = options.Verbose;
    const bool stoppedCleanly =
        ServeLine(descriptor, model, serve, stopRequested, &waitMask, error);

    if (!options.LinkPath.empty()) {
        RemoveLink(options.LinkPath, path);
    }
    if (!stoppedCleanly) {
        std::fprintf(stderr, "vx30-sim: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
