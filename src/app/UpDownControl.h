#pragma once

#include <QWidget>

class QToolButton;

namespace vx30 {

// Two arrows that step a whole number within a range, beside the edit box
// that shows it. Unlike a spin box, the arrows work on their own: the edit
// box can be locked while the arrows still step the number.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    UpDownControl(int minimum, int maximum, int position, QWidget* parent = nullptr);

    int Position() const { return position_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    // Kept within the range; reports a change only when the number moved.
    void SetPosition(int position);

    // How far one arrow click moves the number (1 unless set).
    void SetIncrement(int increment) { increment_ = increment; }
    int Increment() const { return increment_; }

    void StepUp();
    void StepDown();

signals:
    void positionChanged(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int minimum_;
    int maximum_;
    int position_;
    int increment_ = 1;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace vx30
