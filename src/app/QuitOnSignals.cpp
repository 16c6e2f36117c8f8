#include "app/QuitOnSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vx30 {

namespace {
// The handler may only write to a descriptor; the event loop reads the other end.
int signalSockets[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void WriteSignal(int number) {
    const char byte = static_cast<char>(number);
    (void)!::write(signalSockets[0], &byte, 1);
}
} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        return;
    }
    ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
    ::fcntl(signalSockets[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::SignalArrived);
    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (int number : HandledSignals) {
        installed_ = ::sigaction(number, &action, nullptr) == 0 && installed_;
    }
}

QuitOnSignals::~QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : HandledSignals) {
        ::sigaction(number, &action, nullptr);
    }
    delete notifier_;
    for (int& socket : signalSockets) {
        if (socket >= 0) {
            ::close(socket);
            socket = -1;
        }
    }
}

void QuitOnSignals::SignalArrived() {
    // Several signals before the loop got here end the program once.
    char bytes[16];
    ssize_t received = 0;
    do {
        received = ::read(signalSockets[1], bytes, sizeof bytes);
    } while (received > 0);
    onSignal_();
}

} // namespace vx30
