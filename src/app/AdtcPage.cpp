#include "app/AdtcPage.h"

#include "app/AdtcGridModel.h"
#include "app/FixedColumnDelegate.h"
#include "app/PixelFont.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace vx30 {

AdtcPage::AdtcPage(QWidget* parent)
    : PicturePage("BkImg03", parent), Label6(new QLabel(this)), StringGrid2(new QTableView(this)),
      Model(new AdtcGridModel(this)) {
    Label6->setObjectName("Label6");
    Label6->move(826, 0);
    ShowAdtcCount(0);

    const QFont gridFont = PixelFont(QString::fromUtf8("新細明體"), 16);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setGeometry(12, 16, 985, 581);
    StringGrid2->setFont(gridFont);
    StringGrid2->setModel(Model);
    StringGrid2->setItemDelegate(new FixedColumnDelegate(StringGrid2));
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->setShowGrid(true);
    StringGrid2->setWordWrap(false);
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->verticalHeader()->hide();
    StringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid2->verticalHeader()->setDefaultSectionSize(48);
    QHeaderView* headings = StringGrid2->horizontalHeader();
    headings->setFont(gridFont);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    headings->setSectionResizeMode(QHeaderView::Fixed);
    headings->setFixedHeight(48);
    headings->setHighlightSections(false);
    headings->setSectionsClickable(false);
    headings->resizeSection(0, 64);
    headings->resizeSection(1, 112);
    headings->resizeSection(2, 620);
    headings->resizeSection(3, 162);
    headings->setStretchLastSection(false);
}

void AdtcPage::ShowAdtcCount(int32_t count) {
    Label6->setText(QString("Number of ADTC : %1").arg(count));
    Label6->adjustSize();
}

void AdtcPage::RepaintGrid() {
    StringGrid2->viewport()->update();
    StringGrid2->horizontalHeader()->viewport()->update();
}

void AdtcPage::FollowAlert(int32_t alert) {
    if (alert != 0) {
        StringGrid2->scrollToTop();
        StringGrid2->selectRow(0);
        RepaintGrid();
        adtcGridShown_ = true;
    } else if (adtcGridShown_) {
        adtcGridShown_ = false;
        RepaintGrid();
    }
}

} // namespace vx30
