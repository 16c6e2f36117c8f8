#include "app/FixedColumnDelegate.h"

#include <QPainter>

namespace vx30 {

void FixedColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, option.palette.color(QPalette::Button));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    DrawCellText(*painter, option.rect.adjusted(2, 0, -2, 0), index.data().toString());
    painter->restore();
}

void FixedColumnDelegate::DrawCellText(QPainter& painter, const QRect& place, const QString& text) {
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace vx30
