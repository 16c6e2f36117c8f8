#pragma once

#include "app/FixedColumnDelegate.h"

namespace vx30 {

// Draws a cell of the item list, then the row's item picture at the right
// end of its name cell. Values and units are drawn centred in their height
// as the names are, so that a row's three texts stand on one line.
class ItemGridDelegate : public FixedColumnDelegate {
    Q_OBJECT
public:
    using FixedColumnDelegate::FixedColumnDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The picture of a name cell: image ItemRowImage(row) of the 24-pixel
    // list, 28 pixels left of the cell's right edge, at its top.
    static void StringGrid1DrawCell(QPainter& painter, const QRect& cell, int column, int row);
};

} // namespace vx30
