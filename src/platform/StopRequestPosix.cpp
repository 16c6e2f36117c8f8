#include "platform/StopRequest.h"

#include <atomic>
#include <csignal>

namespace vx30 {

namespace {

// Lock-free, so the handler may store to it.
std::atomic<int> stopRequested{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStopSignal(int) {
    stopRequested.store(1);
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
}

} // namespace vx30
