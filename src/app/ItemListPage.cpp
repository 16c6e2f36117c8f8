#include "app/ItemListPage.h"

#include "app/ItemGridDelegate.h"
#include "app/ItemListModel.h"
#include "app/PixelFont.h"

#include <QHeaderView>
#include <QTableView>

namespace vx30 {

ItemListPage::ItemListPage(const ItemTextGrid& grid, QWidget* parent)
    : PicturePage("BkImg04", parent), StringGrid1(new QTableView(this)),
      Model(new ItemListModel(grid, this)) {
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(12, 16, 985, 581);
    StringGrid1->setFont(PixelFont("Arial", 16, true));
    StringGrid1->setModel(Model);
    StringGrid1->setItemDelegate(new ItemGridDelegate(StringGrid1));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView* headings = StringGrid1->horizontalHeader();
    headings->setFont(PixelFont("Arial", 16, true));
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headings->setSectionResizeMode(QHeaderView::Fixed);
    headings->setFixedHeight(24);
    headings->setHighlightSections(false);
    headings->setSectionsClickable(false);
    headings->resizeSection(0, 700);
    headings->resizeSection(1, 147);
    headings->resizeSection(2, 114);
    headings->setStretchLastSection(false);
}

void ItemListPage::TextsChanged() {
    Model->TextsChanged();
}

} // namespace vx30
