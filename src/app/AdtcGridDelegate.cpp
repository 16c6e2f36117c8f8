#include "app/AdtcGridDelegate.h"

#include "draw/AdtcGridCell.h"
#include "draw/ImageLists.h"

#include <QPainter>

namespace vx30 {

AdtcGridDelegate::AdtcGridDelegate(const ProgramState& state, QObject* parent)
    : FixedColumnDelegate(parent), state_(state) {}

void AdtcGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    FixedColumnDelegate::paint(painter, option, index);
    painter->save();
    painter->setFont(AdtcGridFont());
    DrawAdtcGridCell(*painter, CellRectOf(option.rect), index.column(), index.row() + 1, state_,
                     &ImageList24x24());
    painter->restore();
}

AdtcGridHeader::AdtcGridHeader(const ProgramState& state, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), state_(state) {}

void AdtcGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The usual heading leaves the painter clipped to nothing; its own
    // state is put back before the drawn headings go on top.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setFont(AdtcGridFont());
    DrawAdtcGridCell(*painter, CellRectOf(rect), logicalIndex, 0, state_, &ImageList24x24());
    painter->restore();
}

} // namespace vx30
