#include "app/QuitOnSignals.h"

#include "platform/StopRequest.h"

#include <QTimer>

namespace vx30 {

namespace {
// Often enough that the end follows at once to a person, rarely enough to
// cost nothing beside the link's 10 ms timer.
constexpr int LookIntervalMs = 50;
} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    ClearStopRequest();
    installed_ = InstallStopRequestHandlers(InterruptedCalls::Restart);
    // The handlers only set the platform's flag; the event loop looks at it.
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &QuitOnSignals::LookForRequest);
    timer_->start(LookIntervalMs);
}

QuitOnSignals::~QuitOnSignals() {
    RemoveStopRequestHandlers();
    ClearStopRequest();
}

void QuitOnSignals::LookForRequest() {
    // Several requests before the loop got here end the program once.
    if (StopRequested()) {
        ClearStopRequest();
        onSignal_();
    }
}

} // namespace vx30
