#include "platform/StopRequest.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace vx30 {

namespace {

// Lock-free, so the handler may store to it.
std::atomic<int> stopRequested{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The self-pipe: the handler writes a byte (write is safe in a handler) and
// an event loop waits for the read end. Made once, kept for the process.
int wakeRead = -1;
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int) {
    stopRequested.store(1);
    const int handle = wakeWrite.load();
    if (handle >= 0) {
        const int saved = errno;
        const char byte = 's';
        // A full pipe already holds a wake-up: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(handle, &byte, 1);
        errno = saved;
    }
}

void MakeWakePipe() {
    int ends[2];
    if (wakeRead >= 0 || ::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    wakeRead = ends[0];
    wakeWrite.store(ends[1]);
}

bool Handle(int number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return ::sigaction(number, &action, nullptr) == 0;
}

} // namespace

bool InstallStopRequestHandlers(InterruptedCalls calls) {
    const int flags = calls == InterruptedCalls::Restart ? SA_RESTART : 0;
    MakeWakePipe();
    bool installed = true;
    for (const int number : StopSignals) {
        installed = Handle(number, OnStopSignal, flags) && installed;
    }
    installed = Handle(SIGPIPE, SIG_IGN, 0) && installed;
    return installed;
}

void RemoveStopRequestHandlers() {
    for (const int number : StopSignals) {
        Handle(number, SIG_DFL, 0);
    }
    Handle(SIGPIPE, SIG_DFL, 0);
}

bool StopRequested() {
    return stopRequested.load() != 0;
}

void ClearStopRequest() {
    stopRequested.store(0);
    if (wakeRead >= 0) {
        char bytes[64];
        while (::read(wakeRead, bytes, sizeof bytes) > 0) {
        }
    }
}

int StopRequestWakeHandle() {
    return wakeRead;
}

} // namespace vx30
