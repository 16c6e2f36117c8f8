#include "ModalHelper.h"
#include "ProgramFolder.h"
#include "PseudoTerminal.h"

#include "app/AdtcGridModel.h"
#include "app/AdtcPage.h"
#include "app/AnimatedImage.h"
#include "app/CanvasView.h"
#include "app/ConsolePage.h"
#include "app/InformationPage.h"
#include "app/MainWindow.h"
#include "app/MeterSheet.h"
#include "app/SerialSettingWindow.h"
#include "link/LinkControl.h"
#include "link/LinkStates.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

class LinkWiring : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ok());
        windows = &folder.Start();
        main = &windows->Main();
        form = &windows->SerialSetting();
    }

    void Connect() {
        form->SelectPortName(QString::fromStdString(line.Path()));
        form->ConnectButtom->click();
        ASSERT_EQ(form->ConnectImageIndex(), 1);
    }

    ProgramFolder folder;
    PseudoTerminal line;
    ProgramWindows* windows = nullptr;
    TVX30_Main* main = nullptr;
    TRS232SettingForm* form = nullptr;
};

TEST_F(LinkWiring, TheLinkTimerSendsTheFirstEchoThroughThePort) {
    Connect();
    std::vector<uint8_t> sent;
    QElapsedTimer waited;
    waited.start();
    while (sent.size() < 2 && waited.elapsed() < 2000) {
        QTest::qWait(10);
        const std::vector<uint8_t> more = line.Received();
        sent.insert(sent.end(), more.begin(), more.end());
    }
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], main->State().SlaveAddress);
    EXPECT_EQ(sent[1], 8); // echo
    EXPECT_EQ(main->State().CommunicationState, static_cast<LinkState>(1));
    EXPECT_TRUE(main->State().AwaitingReply);
}

TEST_F(LinkWiring, StopImageAtIdleOpensThePortWindow) {
    QString shown;
    WhenModalShows([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    QTest::mouseClick(main->Image_Stop, Qt::LeftButton);
    EXPECT_EQ(shown, "RS232SettingForm");
}

TEST_F(LinkWiring, StopImageAfterAFailureRestartsTheLink) {
    Connect();
    StopWithState(main->Session().Link(), LinkState::ConnectFailed); // the echo handshake gave up
    ASSERT_FALSE(main->CommunicationTimerRunning());
    main->Image_StopClick();
    EXPECT_EQ(main->State().CommunicationState, static_cast<LinkState>(1));
    EXPECT_TRUE(main->CommunicationTimerRunning());
    EXPECT_TRUE(form->Port().IsOpen());
}

TEST_F(LinkWiring, WhatTheLinkReportsLandsInItsControls) {
    main->ReceiveNumShown("Receive Num : 17");
    EXPECT_EQ(main->TabSheet7->Label1->text(), "Receive Num : 17");
    main->AdtcCountShown("Number of ADTC : 3");
    EXPECT_EQ(main->TabSheet3->Label6->text(), "Number of ADTC : 3");

    main->State().Identity = {"V2.01", "B123", "6"};
    main->IdentityShown();
    EXPECT_EQ(main->TabSheet5->FirmwareVersion->text(), "V2.01");
    EXPECT_EQ(main->TabSheet5->BarcodeNo->text(), "B123");

    main->LinkTimerSwitched(true);
    EXPECT_TRUE(main->Timer2->isActive());
    main->LinkTimerSwitched(false);
    EXPECT_FALSE(main->Timer2->isActive());

    main->State().DemoMode = false;
    main->State().DemoTimerRunning = false;
    main->Timer4->start();
    main->DemoLeft();
    EXPECT_FALSE(main->Timer4->isActive());
    EXPECT_EQ(main->EnterDemoMode1->text(), "Enter Demo Mode");
}

// The newest trouble code with the controller's alert parameter.
void OneTroubleCode(ProgramState& state, int32_t alert) {
    state.ParameterList[21].value = 1; // newest record number
    state.ParameterList[22].value = 1; // records held
    state.ParameterList[28].value = alert;
    state.AdtcList[0].valid = 1;
    state.AdtcList[0].record.Spn = 110;
    state.AdtcList[0].record.Fmi = 3;
    state.AdtcList[0].record.EngineHours = 123;
    state.AdtcList[0].record.OccurrenceCount = 2;
}

QRgb RecordCellPixel(TVX30_Main& main, int column) {
    QTableView* grid = main.TabSheet3->StringGrid2;
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(0, column));
    return shot.pixel(cell.right() - 4, cell.bottom() - 4);
}

TEST_F(LinkWiring, TroubleCodeRowsAreDrawnFromTheLiveTables) {
    main->FirstPage->setCurrentWidget(main->TabSheet3);
    OneTroubleCode(main->State(), 1);
    EXPECT_EQ(RecordCellPixel(*main, 2), qRgb(255, 32, 32)); // the newest row alerts
    main->State().ParameterList[28].value = 2;
    EXPECT_NE(RecordCellPixel(*main, 2), qRgb(255, 32, 32));

    // With the records drawn, the first row's cells hold text; an empty
    // table leaves them blank.
    auto inked = [&](int column) {
        QTableView* grid = main->TabSheet3->StringGrid2;
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(0, column)).adjusted(1, 1, -1, -1);
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(inked(2), 20);
    main->State().ParameterList[22].value = 0; // the controller holds none
    EXPECT_EQ(inked(2), 0);
}

TEST_F(LinkWiring, MeterPageIsFedOnlyWhileTheLinkRuns) {
    CanvasView* speed = main->TabSheet1->GaugeImages[0];
    EXPECT_EQ(speed->size(), QSize(242, 196));
    const QImage atStart = speed->grab().toImage();
    main->State().J1939WordItems[15].value = 36000; // 4500 rpm

    main->Timer1Timer(); // link stopped: nothing is fed
    EXPECT_EQ(speed->grab().toImage(), atStart);

    main->Timer2->start();
    main->Timer1Timer();
    main->Timer2->stop();
    EXPECT_NE(speed->grab().toImage(), atStart);
}

TEST_F(LinkWiring, MeterPageAlertBoxOpensTheTroubleCodePage) {
    OneTroubleCode(main->State(), 3);
    main->Timer2->start();
    main->Timer1Timer();
    main->Timer2->stop();
    EXPECT_EQ(main->TabSheet1->ADTCImage->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(main->TabSheet1->ADTCImage, Qt::LeftButton);
    EXPECT_EQ(main->FirstPage->currentWidget(), main->TabSheet3);
}

} // namespace
} // namespace vx30::apptest
