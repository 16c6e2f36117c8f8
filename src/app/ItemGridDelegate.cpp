#include "app/ItemGridDelegate.h"

#include "app/ItemRowIcons.h"
#include "draw/ImageLists.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace vx30 {

void ItemGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (index.column() == 0) {
        FixedColumnDelegate::paint(painter, option, index);
        StringGrid1DrawCell(*painter, option.rect, index.column(), index.row() + 1);
        return;
    }
    // The style lays its own text out a pixel or two higher than the name
    // column's, so it draws the cell (background, selection) and the text
    // is drawn here, where the style would have put it across.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                            .adjusted(margin, 0, -margin, 0);
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    DrawCellText(*painter, place, text);
    painter->restore();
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
