#include "app/CanvasView.h"

#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace vx30 {

CanvasView::CanvasView(Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(canvas.Width(), canvas.Height());
    canvas_.SetRepaintHandler([this] { update(); });
}

CanvasView::~CanvasView() {
    // The canvas may outlive the view; it must not call into a dead widget.
    canvas_.SetRepaintHandler(nullptr);
}

void CanvasView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas_.Image(), event->rect());
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

} // namespace vx30
