/*
 * Text side of Canvas: each font setter updates font_ and rebuilds qfont_ through FontChanged, and
 * measuring and drawing all build QFontMetrics from qfont_ on image_, so widths, heights and drawn
 * text agree.
 */
#include "platform/Canvas.h"

#include "platform/CanvasFonts.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

namespace vx30 {

void Canvas::FontChanged() {
    qfont_ = CanvasQFont(font_);
}

void Canvas::SetFont(const CanvasFont& font) {
    font_ = font;
    // Forces the colour opaque, as SetFontColor does, so a caller's colour with zero alpha still
    // draws.
    font_.Color = font.Color | 0xff000000u;
    FontChanged();
}

void Canvas::SetFontName(const std::string& name) {
    font_.Name = name;
    FontChanged();
}

void Canvas::SetFontSize(int points) {
    font_.Size = points;
    FontChanged();
}

void Canvas::SetFontBold(bool bold) {
    font_.Bold = bold;
    FontChanged();
}

int Canvas::TextWidth(const QString& text) const {
    return QFontMetrics(qfont_, &image_).horizontalAdvance(text);
}

QString Canvas::ElidedText(const QString& text, int width) const {
    return QFontMetrics(qfont_, &image_).elidedText(text, Qt::ElideRight, width);
}

// The cell height of the font, the same for every text, as the classic
// text extent gives it.
int Canvas::TextHeight(const QString&) const {
    return QFontMetrics(qfont_, &image_).height();
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (image_.isNull()) {
        return;
    }
    const QFontMetrics metrics(qfont_, &image_);
    QPainter painter(&image_);
    // The background cell goes first, then the text; drawText takes a baseline, so y plus ascent
    // puts the cell's top at y.
    painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), QColor(brush_));
    painter.setFont(qfont_);
    painter.setPen(QColor(font_.Color));
    painter.drawText(x, y + metrics.ascent(), text);
}

} // namespace vx30
