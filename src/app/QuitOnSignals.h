#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vx30 {

// Turns SIGINT, SIGTERM and SIGHUP into an orderly end: onSignal runs in
// the event loop (not in the signal handler), so the program can close its
// windows and save the day file as when the user chooses Exit. One instance
// at a time.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitOnSignals() override;

    // False when the signals could not be taken over; they then end the
    // program the usual way.
    bool Installed() const { return installed_; }

private:
    void SignalArrived();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};

} // namespace vx30
