#include "ProgramFolder.h"

#include "app/AdtcPage.h"
#include "app/CanvasView.h"
#include "app/ClickableImage.h"
#include "app/ConsolePage.h"
#include "app/ItemGridDelegate.h"
#include "app/ItemListModel.h"
#include "app/ItemListPage.h"
#include "app/MainWindow.h"
#include "app/MeterSheet.h"
#include "serial/Crc16.h"

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

constexpr int AdtcAlertEntry = 28; // parameter ID 29

TEST(ItemListPage, ShowsNamesUnitsAndStartHeadings) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    TVX30_Main& main = folder.Start().Main();
    const ItemListModel& model = *main.TabSheet4->Model;

    EXPECT_EQ(model.rowCount(), 67);
    EXPECT_EQ(model.columnCount(), 3);
    // The start-up headings are the program's own, not the language file's.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "SPN No & SPN Name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Unit");
    // Row 1 is SPN 51 in percent; row 19 SPN 110 in degrees Celsius.
    EXPECT_TRUE(model.index(0, 0).data().toString().startsWith("51"));
    EXPECT_EQ(model.index(0, 2).data().toString(), "%");
    EXPECT_TRUE(model.index(18, 0).data().toString().startsWith("110"));
    EXPECT_EQ(model.index(0, 1).data().toString(), "");
}

TEST(ItemListPage, ValueTextsShowWhenTheCoreSaysTheyChanged) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    main.State().ItemTexts.Cells[19][1] = "85";
    main.TabSheet4->TextsChanged();
    EXPECT_EQ(main.TabSheet4->Model->index(18, 1).data().toString(), "85");
}

TEST(ItemListPage, GridGeometry) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    QTableView* grid = main.TabSheet4->StringGrid1;
    EXPECT_EQ(grid->geometry(), QRect(12, 16, 985, 581));
    EXPECT_EQ(grid->columnWidth(0), 700);
    EXPECT_EQ(grid->columnWidth(1), 147);
    EXPECT_EQ(grid->columnWidth(2), 114);
    EXPECT_EQ(grid->rowHeight(10), 24);
    EXPECT_EQ(grid->font().family(), "Arial");
    EXPECT_TRUE(grid->font().bold());
    EXPECT_EQ(grid->font().pixelSize(), 16);
}

// The rows of a cell that hold dark ink (text), as [first, last]; -1, -1
// when there is none.
std::pair<int, int> InkRows(const QImage& shot, const QRect& cell) {
    int first = -1;
    int last = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 96) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first - cell.top(), last - cell.top()};
}

// Names, values and units sit at the same height in their row: names are
// drawn centred, and the values and units must be too.
TEST(ItemListPage, NamesValuesAndUnitsAreCentredAlike) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    main.resize(1016, 758);
    main.FirstPage->setCurrentWidget(main.TabSheet4);
    main.show();
    // The same text in every cell of rows 1 (no picture) and 2, so the ink
    // must lie alike; row 4 has a picture, which takes no part here.
    for (int row : {1, 2}) {
        for (int column = 0; column < 3; ++column) {
            main.State().ItemTexts.Cells[row][column] = "Hgx 90";
        }
    }
    main.TabSheet4->TextsChanged();
    QTableView* grid = main.TabSheet4->StringGrid1;
    const QImage shot = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        // Inside the grid lines.
        const QRect name = grid->visualRect(grid->model()->index(row, 0)).adjusted(0, 0, -1, -1);
        const std::pair<int, int> nameInk = InkRows(shot, name);
        ASSERT_GE(nameInk.first, 0);
        // The text is not at the top of the cell (the font's height leaves
        // a few rows of room here).
        EXPECT_GE(nameInk.first, 3);
        for (int column : {1, 2}) {
            SCOPED_TRACE(column);
            const QRect cell =
                grid->visualRect(grid->model()->index(row, column)).adjusted(0, 0, -1, -1);
            EXPECT_EQ(InkRows(shot, cell), nameInk);
        }
    }
}

// Draws one cell's picture onto a white image and tells whether anything was
// drawn in the 24-pixel square the picture belongs in, and outside it.
struct IconDrawing {
    bool insideIconPlace = false;
    bool outsideIconPlace = false;
};

IconDrawing DrawIcon(int column, int row) {
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QRect cell(10, 8, 150, 24);
    {
        QPainter painter(&image);
        ItemGridDelegate::StringGrid1DrawCell(painter, cell, column, row);
    }
    const QRect iconPlace(10 + 150 - 28, 8, 24, 24);
    IconDrawing drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                (iconPlace.contains(x, y) ? drawn.insideIconPlace : drawn.outsideIconPlace) = true;
            }
        }
    }
    return drawn;
}

TEST(ItemListPage, ItemPicturesGoAtTheRightEndOfNameCells) {
    struct Case {
        int column;
        int row;
        bool drawn;
    };
    const Case cases[] = {
        {0, 4, true},  {0, 41, true},  {0, 66, true}, // rows with pictures
        {0, 1, false}, {0, 67, false},                // rows without
        {1, 4, false}, {2, 41, false},                // other columns
        {0, 0, false},                                // heading row
    };
    for (const Case& c : cases) {
        const IconDrawing drawn = DrawIcon(c.column, c.row);
        EXPECT_EQ(drawn.insideIconPlace, c.drawn) << "column " << c.column << " row " << c.row;
        EXPECT_FALSE(drawn.outsideIconPlace) << "column " << c.column << " row " << c.row;
    }
}

class TroubleCodeJump : public ::testing::Test {
protected:
    void SetUp() override {
        main = &folder.Start().Main();
        main->FirstPage->setCurrentWidget(main->TabSheet4);
    }

    void SetAlert(int32_t alert) { main->State().ParameterList[AdtcAlertEntry].value = alert; }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
};

TEST_F(TroubleCodeJump, BackgroundClickWithoutAlertDoesNothing) {
    SetAlert(0);
    QTest::mouseClick(main->TabSheet4->Background(), Qt::LeftButton, {}, QPoint(5, 600));
    EXPECT_EQ(main->FirstPage->currentWidget(), main->TabSheet4);
}

TEST_F(TroubleCodeJump, BackgroundClickWithAlertOpensTheTroubleCodePage) {
    SetAlert(2);
    QTest::mouseClick(main->TabSheet4->Background(), Qt::LeftButton, {}, QPoint(5, 600));
    EXPECT_EQ(main->FirstPage->currentIndex(), 2);
}

TEST_F(TroubleCodeJump, MessageBoxClickWithAlertOpensTheTroubleCodePage) {
    main->FirstPage->setCurrentIndex(0);
    SetAlert(1);
    QTest::mouseClick(main->TabSheet1->ADTCImage, Qt::LeftButton);
    EXPECT_EQ(main->FirstPage->currentIndex(), 2);
}

TEST_F(TroubleCodeJump, ClockTickOnTheTroubleCodePageFollowsTheAlert) {
    main->FirstPage->setCurrentWidget(main->TabSheet3);
    QTableView* grid = main->TabSheet3->StringGrid2;
    grid->resize(985, 581);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->selectRow(40);

    SetAlert(1);
    main->Timer1Timer();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(40, QModelIndex()));
    EXPECT_TRUE(main->TabSheet3->AdtcGridShown());

    // Once the alert ends the grid is left where the user puts it.
    SetAlert(0);
    main->Timer1Timer();
    EXPECT_FALSE(main->TabSheet3->AdtcGridShown());
    grid->verticalScrollBar()->setValue(10);
    main->Timer1Timer();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 10);
}

TEST_F(TroubleCodeJump, AlertIsNotFollowedOnOtherPages) {
    SetAlert(1);
    main->Timer1Timer();
    EXPECT_FALSE(main->TabSheet3->AdtcGridShown());
    EXPECT_EQ(main->FirstPage->currentWidget(), main->TabSheet4);
}

TEST(TroubleCodePage, GridLayout) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    QTableView* grid = main.TabSheet3->StringGrid2;
    EXPECT_EQ(grid->model()->rowCount(), 100);
    EXPECT_EQ(grid->model()->columnCount(), 4);
    const int widths[] = {64, 112, 620, 162};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(grid->columnWidth(k), widths[k]);
    }
    EXPECT_EQ(grid->rowHeight(0), 48);
    EXPECT_EQ(grid->horizontalHeader()->height(), 48);
    EXPECT_EQ(main.TabSheet3->Label6->text(), "Number of ADTC : 0");
}

TEST(TroubleCodePage, HeadingsOfColumnsTwoAndThreeAreDrawn) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    QHeaderView* headings = main.TabSheet3->StringGrid2->horizontalHeader();
    headings->resize(958, 48);
    const QImage shot = headings->grab().toImage();
    auto darkPixels = [&](int section) {
        const int left = headings->sectionViewportPosition(section);
        int dark = 0;
        for (int y = 2; y < 46; ++y) {
            for (int x = left + 2; x < left + headings->sectionSize(section) - 2; ++x) {
                dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(darkPixels(2), 30); // "SPN Name" over "FMI Name"
    EXPECT_GT(darkPixels(3), 30); // "Occur Counter" over "Message Lamp"
}

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        main = &folder.Start().Main();
        page = main->TabSheet7;
    }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
    ConsolePage* page = nullptr;
};

TEST_F(Console, MemoIsEmptiedAtStart) {
    EXPECT_EQ(page->Memo1->toPlainText(), "");
}

TEST_F(Console, TypedFrameGoesIntoTheTransmitFrame) {
    page->Edit1->setText(" 0608 ");
    page->Button5->click();
    EXPECT_EQ(page->Edit1->text(), "0608");
    EXPECT_EQ(page->Label1->text(), "Trans Num : 4");
    const TxFrame& frame = main->State().TxFrame;
    ASSERT_EQ(frame.Length, 4);
    const uint8_t data[] = {0x06, 0x08};
    const uint16_t crc = Crc16(data, 2);
    EXPECT_EQ(frame.Bytes[0], 0x06);
    EXPECT_EQ(frame.Bytes[1], 0x08);
    EXPECT_EQ(frame.Bytes[2], crc & 0xFF);
    EXPECT_EQ(frame.Bytes[3], crc >> 8);
    EXPECT_EQ(page->Memo1->toPlainText(), QString("06 08 %1 %2 ")
                                              .arg(crc & 0xFF, 2, 16, QChar('0'))
                                              .arg(crc >> 8, 2, 16, QChar('0'))
                                              .toUpper());
}

TEST_F(Console, RefusedTextLeavesTheTransmitFrameAlone) {
    main->State().TxFrame.Length = 0;
    page->Edit1->setText("06zz");
    page->Button5->click();
    EXPECT_EQ(main->State().TxFrame.Length, 0);
    EXPECT_FALSE(page->Memo1->toPlainText().isEmpty()); // says why
}

TEST_F(Console, DumpsReplaceTheMemo) {
    page->Memo1->setPlainText("old");
    main->State().J1939DWordItems[0].value = 4294967295u;
    page->Button8->click();
    const QStringList lines = page->Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "J1939-DWord Items List => ");
    EXPECT_TRUE(lines[1].endsWith("-1"));
    page->Button1->click();
    EXPECT_EQ(page->Memo1->toPlainText(), "");
}

TEST_F(Console, CtrlShiftDShowsThePageWhileItsTabStaysHidden) {
    main->FirstShowDone = 1; // no splash in this test
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(main->FirstPage->currentWidget(), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(main->FirstPage->isTabVisible(6));
    EXPECT_EQ(main->FirstPage->tabBar()->currentIndex(), 0);

    // A click on the marked tab brings its page back.
    QTabBar* tabs = main->FirstPage->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(main->FirstPage->currentWidget(), main->TabSheet1);
    main->hide();
}

} // namespace
} // namespace vx30::apptest
