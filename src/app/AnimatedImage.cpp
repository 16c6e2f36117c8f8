#include "app/AnimatedImage.h"

#include <QMouseEvent>

#include <algorithm>

namespace vx30 {

AnimatedImage::AnimatedImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    connect(&frameTimer_, &QTimer::timeout, this, &AnimatedImage::NextFrame);
}

void AnimatedImage::SetFrames(const QVector<QPixmap>& frames, int frameMilliseconds) {
    frames_ = frames;
    frameMilliseconds_ = std::max(1, frameMilliseconds);
    frameTimer_.setInterval(FrameInterval());
    ShowFrame(0);
}

void AnimatedImage::SetSpeed(int percent) {
    speedPercent_ = std::max(1, percent);
    frameTimer_.setInterval(FrameInterval());
}

void AnimatedImage::Start() {
    animating_ = true;
    frameTimer_.setInterval(FrameInterval());
    if (isVisible()) {
        frameTimer_.start();
    }
}

void AnimatedImage::Stop() {
    animating_ = false;
    frameTimer_.stop();
}

void AnimatedImage::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (animating_ && !frameTimer_.isActive()) {
        frameTimer_.start();
    }
}

void AnimatedImage::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    frameTimer_.stop();
}

int AnimatedImage::FrameInterval() const {
    return std::max(1, frameMilliseconds_ * 100 / speedPercent_);
}

void AnimatedImage::ShowFrame(int index) {
    frameIndex_ = index;
    if (index < frames_.size()) {
        setPixmap(frames_[index]);
    } else {
        clear();
    }
}

void AnimatedImage::NextFrame() {
    if (frames_.size() > 1) {
        ShowFrame((frameIndex_ + 1) % static_cast<int>(frames_.size()));
    }
}

void AnimatedImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void AnimatedImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

} // namespace vx30
