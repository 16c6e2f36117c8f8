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

    // A cell's text as the fixed column draws it: from the left of `place`,
    // centred in its height.
    static void DrawCellText(QPainter& painter, const QRect& place, const QString& text);
};

} // namespace vx30
