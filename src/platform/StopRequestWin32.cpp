#include "platform/StopRequest.h"

#include "platform/SystemWin32.h"

#include <atomic>

namespace vx30 {

namespace {

// Windows calls the handler on a thread of its own.
std::atomic<int> stopRequested{0};

// Longer than Windows waits: the program ends first, or Windows ends it.
constexpr DWORD EndingWaitMs = 10000;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    stopRequested.store(1);
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return TRUE;
    default:
        // Close, log-off, shut-down: returning ends the process at once.
        // The main thread's exit ends this wait when it has saved.
        Sleep(EndingWaitMs);
        return TRUE;
    }
}

} // namespace

bool InstallStopRequestHandlers(InterruptedCalls) {
    return SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

void RemoveStopRequestHandlers() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool StopRequested() {
    return stopRequested.load() != 0;
}

void ClearStopRequest() {
    stopRequested.store(0);
}

int StopRequestWakeHandle() {
    return -1;
}

} // namespace vx30
