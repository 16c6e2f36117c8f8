#include "app/QuitOnSignals.h"

#include "platform/StopRequest.h"

#include <QSocketNotifier>
#include <QTimer>

namespace vx30 {

namespace {
// Where the system gives no handle to wait on: often enough that the end
// follows at once to a person.
constexpr int LookIntervalMs = 50;
} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    ClearStopRequest();
    installed_ = InstallStopRequestHandlers(InterruptedCalls::Restart);
    // The handlers only set the platform's flag (and wake the handle); the
    // event loop looks at it. An idle program must not wake to look.
    const int handle = StopRequestWakeHandle();
    if (handle >= 0) {
        notifier_ = new QSocketNotifier(handle, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::LookForRequest);
    } else {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, &QuitOnSignals::LookForRequest);
        timer_->start(LookIntervalMs);
    }
}

QuitOnSignals::~QuitOnSignals() {
    RemoveStopRequestHandlers();
    ClearStopRequest();
}

void QuitOnSignals::LookForRequest() {
    // Several requests before the loop got here end the program once; the
    // clear also empties the handle, which would otherwise stay readable.
    const bool requested = StopRequested();
    ClearStopRequest();
    if (requested) {
        onSignal_();
    }
}

} // namespace vx30
