#include "app/ShapeLamp.h"

#include <QPainter>

#include <algorithm>

namespace vx30 {

ShapeLamp::ShapeLamp(QWidget* parent) : QWidget(parent) {}

void ShapeLamp::SetColour(const QColor& colour) {
    if (colour != colour_) {
        colour_ = colour;
        update();
    }
}

void ShapeLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int diameter = std::min(width(), height()) - 1;
    const QRect circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour_);
    painter.drawEllipse(circle);
}

} // namespace vx30
