#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVector>

namespace vx30 {

// A picture that steps through its frames on a timer of its own, like an
// animated GIF: the link indicator. Clicks are reported.
class AnimatedImage : public QLabel {
    Q_OBJECT
public:
    explicit AnimatedImage(QWidget* parent = nullptr);

    // frameMilliseconds is the time a frame shows at speed 100.
    void SetFrames(const QVector<QPixmap>& frames, int frameMilliseconds);

    // Percent of the frames' own pace; 100 plays them as made.
    void SetSpeed(int percent);
    // The frames step on while the picture is on the screen; a hidden one
    // (the indicator not in use, a minimised window) keeps its timer
    // stopped, so that it does not wake the program for nothing.
    void Start();
    void Stop();

    bool IsAnimating() const { return animating_; }
    bool FrameTimerRunning() const { return frameTimer_.isActive(); }
    int FrameIndex() const { return frameIndex_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowFrame(int index);
    void NextFrame();
    int FrameInterval() const;

    QVector<QPixmap> frames_;
    int frameMilliseconds_ = 100;
    int speedPercent_ = 100;
    int frameIndex_ = 0;
    bool pressed_ = false;
    bool animating_ = false;
    QTimer frameTimer_;
};

} // namespace vx30
