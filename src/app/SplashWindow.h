#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace vx30 {

// The splash window: shown over the main window when that is first shown,
// it closes itself on the fifth tick of its own timer, which runs from its
// creation at start.
class TFirstShow : public QDialog {
    Q_OBJECT
public:
    explicit TFirstShow(int tickMilliseconds = 1000, QWidget* parent = nullptr);

    void Timer1Timer();
    int TickCount() const { return tickCount_; }

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3;
    QTimer* Timer1;

private:
    int tickCount_ = 0;
};

} // namespace vx30
