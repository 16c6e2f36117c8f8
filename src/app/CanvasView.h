#pragma once

#include <QWidget>

namespace vx30 {

class Canvas;

// Shows a program-drawn picture (a gauge, the trouble-code box) at its own
// size and repaints whenever the drawing code asks its canvas to. Clicks
// are reported.
class CanvasView : public QWidget {
    Q_OBJECT
public:
    CanvasView(Canvas& canvas, QWidget* parent = nullptr);
    ~CanvasView() override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Canvas& canvas_;
    bool pressed_ = false;
};

} // namespace vx30
