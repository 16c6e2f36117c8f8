#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace vx30 {

// Turns a request to end from outside (SIGINT, SIGTERM and SIGHUP; on
// Windows the console's Ctrl-C and close) into an orderly end: onSignal runs
// in the event loop (not in a signal handler), so the program can close its
// windows and save the day file as when the user chooses Exit. One instance
// at a time.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitOnSignals() override;

    // False when the requests could not be taken over; they then end the
    // program the usual way.
    bool Installed() const { return installed_; }

private:
    void LookForRequest();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr; // waits on the platform's handle
    QTimer* timer_ = nullptr;             // or looks at the flag, where there is none
    bool installed_ = false;
};

} // namespace vx30
