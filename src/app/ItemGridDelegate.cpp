#include "app/ItemGridDelegate.h"

#include "app/ItemRowIcons.h"
#include "draw/ImageLists.h"

#include <QPainter>

namespace vx30 {

void ItemGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    FixedColumnDelegate::paint(painter, option, index);
    StringGrid1DrawCell(*painter, option.rect, index.column(), index.row() + 1);
}

void ItemGridDelegate::StringGrid1DrawCell(QPainter& painter, const QRect& cell, int column,
                                           int row) {
    if (column != 0) {
        return;
    }
    const int image = ItemRowImage(row);
    if (image < 0) {
        return;
    }
    // The cell's right edge in the grid's sense is one past its last pixel.
    const int right = cell.x() + cell.width();
    painter.drawImage(QPoint(right - 28, cell.y()), ImageList24x24()[image]);
}

} // namespace vx30
