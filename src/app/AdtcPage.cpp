#include "app/AdtcPage.h"

#include "app/AdtcGridDelegate.h"
#include "app/AdtcGridModel.h"
#include "app/QtText.h"
#include "draw/AdtcGridCell.h"
#include "link/LinkTexts.h"
#include "session/ProgramState.h"
#include "views/AdtcAlert.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace vx30 {

AdtcPage::AdtcPage(const ProgramState& state, QWidget* parent)
    : PicturePage("BkImg03", parent), Label6(new QLabel(this)), StringGrid2(new QTableView(this)),
      Model(new AdtcGridModel(this)), state_(state) {
    Label6->setObjectName("Label6");
    Label6->move(826, 0);
    Label6->setText(ToQString(AdtcNumberText(0).View()));
    Label6->adjustSize();

    const QFont gridFont = AdtcGridFont();
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setGeometry(12, 16, 985, 581);
    StringGrid2->setFont(gridFont);
    StringGrid2->setHorizontalHeader(new AdtcGridHeader(state_, StringGrid2));
    StringGrid2->setModel(Model);
    StringGrid2->setItemDelegate(new AdtcGridDelegate(state_, StringGrid2));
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

void AdtcPage::ShowAdtcCount(const QString& text) {
    Label6->setText(text);
    Label6->adjustSize();
    RepaintGrid();
}

void AdtcPage::RepaintGrid() {
    StringGrid2->viewport()->update();
    StringGrid2->horizontalHeader()->viewport()->update();
}

void AdtcPage::FollowAlert() {
    switch (NextAdtcGridStep(state_, adtcGridShown_)) {
    case AdtcGridStep::FollowNewest:
        StringGrid2->scrollToTop();
        StringGrid2->selectRow(0);
        RepaintGrid();
        break;
    case AdtcGridStep::Repaint:
        RepaintGrid();
        break;
    case AdtcGridStep::Leave:
        break;
    }
}

} // namespace vx30
