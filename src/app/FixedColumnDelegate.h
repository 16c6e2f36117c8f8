#pragma once

#include <QStyledItemDelegate>

namespace vx30 {

// Draws column 0 of a grid as a fixed column (the colour of the headings,
// never highlighted, text from the left edge) and every other cell the usual
// way.
class FixedColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace vx30
