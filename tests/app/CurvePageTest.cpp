#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/CanvasView.h"
#include "app/CurvePage.h"
#include "app/MainWindow.h"
#include "app/ReorderableButtonColumn.h"
#include "draw/CurveDrawing.h"
#include "history/CurveRecord.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace vx30::apptest {
namespace {

constexpr size_t PresenceOffset = 0;
constexpr size_t EngineSpeedOffset = 432000; // word channel 1

// A day file with engine speed 4500 rpm from 00:00 to 00:30.
std::string DayFileBytes() {
    std::string bytes(CurveRecordSize, '\0');
    for (size_t second = 0; second < 1800; ++second) {
        bytes[PresenceOffset + second] = 1;
        const uint16_t raw = 36000;
        std::memcpy(&bytes[EngineSpeedOffset + 2 * second], &raw, 2);
    }
    return bytes;
}

int CurvePixels(const CurvePage& page) {
    const QImage& image = page.CurveDrawing().Image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) == (CurveColour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

class CurvePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.clock.SetNow({2026, 3, 14, 10, 20, 30});
        main = &folder.Start().Main();
        page = main->TabSheet2;
        page->SetFileChooser([this](QWidget*, const QString& start) {
            ++dialogRuns;
            dialogFolder = start;
            return chosenFile;
        });
        main->FirstPage->setCurrentWidget(page);
    }

    void ChooseWindow(int index) {
        page->TimeScalSelect->setCurrentIndex(index);
        page->TimeScalSelectChange();
    }

    const CurveViewState& View() const { return main->State().CurveView; }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
    CurvePage* page = nullptr;
    QString chosenFile;
    QString dialogFolder;
    int dialogRuns = 0;
};

TEST_F(CurvePageTest, StartsOnItemOneWithHalfAnHourFromMidnight) {
    EXPECT_EQ(page->TimeScalSelect->count(), 7);
    EXPECT_EQ(page->TimeScalSelect->itemText(0), "10 Mins");
    EXPECT_EQ(page->TimeScalSelect->itemText(6), "8 Hours");
    EXPECT_EQ(page->TimeScalSelect->currentIndex(), 2);
    EXPECT_EQ(page->TimeScrollBar->pageStep(), 30);
    EXPECT_EQ(page->TimeScrollBar->value(), 0);
    EXPECT_EQ(page->TimeScrollBar->maximum(), 1410);
    EXPECT_EQ(View().SelectedCurveItem, 1);
    EXPECT_EQ(page->Unit_L->text(), "RPM");
    EXPECT_EQ(page->Item_Name_L->text().toStdString(), main->State().ItemTexts.Cells[41][0]);
    EXPECT_TRUE(page->History_Date->text().isEmpty());
    EXPECT_EQ(QDir(page->InitialFolder()), QDir(folder.File("Record")));
    EXPECT_EQ(page->CurveImage->geometry(), QRect(63, 36, 926, 529));
}

struct WindowChange {
    int FromIndex;
    int Position;
    int ToIndex;
    int ExpectedPosition;
};

class WindowChanges : public CurvePageTest, public ::testing::WithParamInterface<WindowChange> {};

TEST_P(WindowChanges, PositionStaysInsideTheDay) {
    const WindowChange change = GetParam();
    ChooseWindow(change.FromIndex);
    page->TimeScrollBar->setValue(change.Position);
    ASSERT_EQ(View().ScrollPosition, change.Position);
    ChooseWindow(change.ToIndex);
    EXPECT_EQ(View().ScrollPosition, change.ExpectedPosition);
    EXPECT_EQ(page->TimeScrollBar->value(), change.ExpectedPosition);
    EXPECT_EQ(page->TimeScrollBar->pageStep(), View().ScrollPageSize);
}

INSTANTIATE_TEST_SUITE_P(CurvePage, WindowChanges,
                         ::testing::Values(WindowChange{6, 900, 0, 900},
                                           WindowChange{0, 1430, 6, 960},
                                           WindowChange{2, 1410, 3, 1380}));

TEST_F(CurvePageTest, ScrollBarEndsWithTheWindowThatClosesTheDay) {
    ChooseWindow(6);
    page->TimeScrollBar->setValue(1439);
    EXPECT_EQ(page->TimeScrollBar->value(), 960);
    EXPECT_EQ(View().ScrollPosition, 960);
}

TEST_F(CurvePageTest, TrackAndArrowClicksMoveTheWindowByOneMinute) {
    page->TimeScrollBar->setValue(100);
    page->TimeScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(View().ScrollPosition, 101);
    page->TimeScrollBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    page->TimeScrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(View().ScrollPosition, 99);
    EXPECT_EQ(page->TimeScrollBar->value(), 99);
}

TEST_F(CurvePageTest, LoadingADayFileShowsItFromMidnightAndASecondClickReturnsToLive) {
    folder.Write("Record/20260301-VX3024060017.rec", DayFileBytes());
    chosenFile = folder.File("Record/20260301-VX3024060017.rec");
    page->TimeScrollBar->setValue(300);

    QTest::mouseClick(page->LoadCurveFileButton, Qt::LeftButton);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(QDir(dialogFolder), QDir(folder.File("Record")));
    EXPECT_EQ(page->History_Date->text(), "20260301-VX3024060017");
    EXPECT_TRUE(main->State().ViewingFile);
    EXPECT_EQ(page->TimeScrollBar->value(), 0);
    EXPECT_GT(CurvePixels(*page), 100);

    QTest::mouseClick(page->LoadCurveFileButton, Qt::LeftButton);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_FALSE(main->State().ViewingFile);
    EXPECT_TRUE(page->History_Date->text().isEmpty());
    EXPECT_EQ(page->TimeScrollBar->value(), 10 * 60 + 20);
    // The live record is empty: the file's curve is gone.
    EXPECT_EQ(CurvePixels(*page), 0);
}

TEST_F(CurvePageTest, CancelledDialogChangesNothing) {
    page->TimeScrollBar->setValue(300);
    chosenFile.clear();
    QTest::mouseClick(page->LoadCurveFileButton, Qt::LeftButton);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_FALSE(main->State().ViewingFile);
    EXPECT_EQ(page->TimeScrollBar->value(), 300);
}

TEST_F(CurvePageTest, UnreadableFileIsReportedAndTheLiveRecordStays) {
    // Neither a folder nor a FIFO can be read as a day file; the FIFO must
    // not stall the program waiting for a writer.
    QDir(folder.Path()).mkpath("Record/folder.rec");
    ASSERT_EQ(::mkfifo(folder.File("Record/fifo.rec").toLocal8Bit().constData(), 0600), 0);
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"Record/folder.rec", "not a regular file (a folder)"},
        {"Record/fifo.rec", "not a regular file (a FIFO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        chosenFile = folder.File(c.Name);
        QString warned;
        QString text;
        WhenModalShows([&](QWidget* modal) {
            warned = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
            }
            modal->close();
        });
        QTest::mouseClick(page->LoadCurveFileButton, Qt::LeftButton);
        EXPECT_EQ(warned, "Load History Record of Curve");
        EXPECT_TRUE(text.contains(chosenFile)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.Reason)) << text.toStdString();
        EXPECT_FALSE(main->State().ViewingFile);
        EXPECT_TRUE(page->History_Date->text().isEmpty());
    }
}

TEST_F(CurvePageTest, ItemButtonsChooseTheirItemAlsoAfterBeingDraggedElsewhere) {
    ReorderableButtonColumn* column = page->ButtonGroup1;
    QToolButton* first = column->Button(0);
    ASSERT_NE(first, nullptr);

    // Drag the engine speed button (item 1) to the bottom of the column.
    const QPoint start(10, 10);
    const QPoint end(10, 7 * 32 + 10);
    QMouseEvent press(QEvent::MouseButtonPress, start, first->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &press);
    QMouseEvent move(QEvent::MouseMove, end, first->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(first, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, first->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(first, &release);

    EXPECT_EQ(column->Order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    // The drag was no click.
    EXPECT_EQ(View().SelectedCurveItem, 1);

    // The top button is now the coolant button, and the moved one still
    // chooses engine speed.
    QTest::mouseClick(column->Button(1), Qt::LeftButton);
    EXPECT_EQ(column->Button(1)->y(), 0);
    EXPECT_EQ(View().SelectedCurveItem, 2);
    EXPECT_EQ(page->Unit_L->text(), QString::fromUtf8("\u2103"));
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(first->y(), 7 * 32);
    EXPECT_EQ(View().SelectedCurveItem, 1);
    EXPECT_EQ(page->Unit_L->text(), "RPM");
}

TEST_F(CurvePageTest, ValueLabelFollowsTheItemListWhileTheLinkRunsLive) {
    main->State().ItemTexts.Cells[41][1] = "1500";
    main->Timer1Timer();
    EXPECT_TRUE(page->Item_Value_L->text().isEmpty()); // link stopped

    main->LinkTimerSwitched(true);
    main->Timer1Timer();
    EXPECT_EQ(page->Item_Value_L->text(), "1500");
    main->LinkTimerSwitched(false);
}

} // namespace
} // namespace vx30::apptest
