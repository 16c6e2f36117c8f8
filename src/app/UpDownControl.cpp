#include "app/UpDownControl.h"

#include <QToolButton>

#include <algorithm>

namespace vx30 {

UpDownControl::UpDownControl(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum),
      position_(std::clamp(position, minimum, maximum)), up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &UpDownControl::StepUp);
    connect(down_, &QToolButton::clicked, this, &UpDownControl::StepDown);
}

void UpDownControl::SetPosition(int position) {
    const int clamped = std::clamp(position, minimum_, maximum_);
    if (clamped != position_) {
        position_ = clamped;
        emit positionChanged(position_);
    }
}

void UpDownControl::StepUp() {
    SetPosition(position_ + increment_);
}

void UpDownControl::StepDown() {
    SetPosition(position_ - increment_);
}

void UpDownControl::resizeEvent(QResizeEvent*) {
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace vx30
