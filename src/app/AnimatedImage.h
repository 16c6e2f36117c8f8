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
    void Start();
    void Stop();

    bool IsAnimating() const { return frameTimer_.isActive(); }
    int FrameIndex() const { return frameIndex_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowFrame(int index);
    void NextFrame();
    int FrameInterval() const;

    QVector<QPixmap> frames_;
    int frameMilliseconds_ = 100;
    int speedPercent_ = 100;
    int frameIndex_ = 0;
    bool pressed_ = false;
    QTimer frameTimer_;
};

} // namespace vx30
