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
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
    painter->restore();
}

} // namespace vx30
