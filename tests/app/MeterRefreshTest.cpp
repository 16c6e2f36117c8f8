#include "ProgramFolder.h"

#include "app/CanvasView.h"
#include "app/MainWindow.h"
#include "app/MeterSheet.h"

#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

constexpr int EngineSpeedEntry = 15; // J1939WordItems, SPN 190
constexpr int AdtcAlertEntry = 28;   // parameter ID 29

class MeterRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        main = &folder.Start().Main();
        main->State().J1939WordItems[EngineSpeedEntry].value = 36000; // 4500 rpm
    }
    void TearDown() override { main->LinkTimerSwitched(false); }

    float EngineSpeedShown() const { return main->TabSheet1->Drawing().Gauge01.LastValue; }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
};

TEST_F(MeterRefresh, GaugesStartAtZeroAndStayWhileTheLinkIsStopped) {
    EXPECT_EQ(EngineSpeedShown(), 0.0f);
    main->Timer1Timer();
    EXPECT_EQ(EngineSpeedShown(), 0.0f);
}

TEST_F(MeterRefresh, ClockTickFeedsTheGaugesWhileTheLinkRuns) {
    main->LinkTimerSwitched(true);
    main->Timer1Timer();
    EXPECT_EQ(EngineSpeedShown(), 4500.0f);

    // Stopping the link leaves the last drawing as it is.
    main->LinkTimerSwitched(false);
    main->State().J1939WordItems[EngineSpeedEntry].value = 12000;
    main->Timer1Timer();
    EXPECT_EQ(EngineSpeedShown(), 4500.0f);
}

TEST_F(MeterRefresh, NothingIsFedWhileAnotherPageIsShownAndReturningCatchesUp) {
    main->LinkTimerSwitched(true);
    main->FirstPage->setCurrentIndex(3);
    main->Timer1Timer();
    EXPECT_EQ(EngineSpeedShown(), 0.0f);
    main->FirstPage->setCurrentIndex(0);
    main->Timer1Timer();
    EXPECT_EQ(EngineSpeedShown(), 4500.0f);
}

TEST_F(MeterRefresh, AlertShowsTheHandOverTheBoxUntilItEnds) {
    main->LinkTimerSwitched(true);
    CanvasView* box = main->TabSheet1->ADTCImage;
    main->State().ParameterList[AdtcAlertEntry].value = 3;
    main->Timer1Timer();
    EXPECT_TRUE(main->TabSheet1->Drawing().AdtcBoxShown);
    ASSERT_TRUE(box->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);

    main->State().ParameterList[AdtcAlertEntry].value = 0;
    main->Timer1Timer();
    EXPECT_FALSE(main->TabSheet1->Drawing().AdtcBoxShown);
    EXPECT_FALSE(box->testAttribute(Qt::WA_SetCursor));
}

// The box cuts a long FMI text at its edge; its tool tip has the texts whole
// while it alerts, and the page's own hint again once the alert has ended.
TEST_F(MeterRefresh, AlertBoxToolTipHoldsTheWholeTexts) {
    ProgramState& state = main->State();
    state.ParameterList[21].value = 1; // newest record number
    state.ParameterList[22].value = 1; // records held
    state.AdtcList[0].valid = 1;
    state.AdtcList[0].record = {0x44, 18, 2, 96, 400};
    state.ParameterList[AdtcAlertEntry].value = 1;
    main->LinkTimerSwitched(true);
    main->Timer1Timer();
    CanvasView* box = main->TabSheet1->ADTCImage;
    const std::string fmi = main->TabSheet1->Drawing().AdtcStringInfo.FmiLine;
    ASSERT_EQ(fmi, "FMI=18 Data valid but below normal operating range - Moderately Severe Level.");
    EXPECT_EQ(box->toolTip().toStdString(),
              AdtcBoxToolTip(main->TabSheet1->Drawing().AdtcStringInfo));
    EXPECT_TRUE(box->toolTip().endsWith(QString::fromStdString("\n" + fmi)));

    state.ParameterList[AdtcAlertEntry].value = 0;
    main->Timer1Timer();
    EXPECT_EQ(box->toolTip(), "ADTC Message");
}

TEST(MeterPageControls, ImagesSitAtTheirPlacesWithItemNamesAsHints) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    TVX30_Main& main = folder.Start().Main();
    MeterSheet* page = main.TabSheet1;
    EXPECT_EQ(page->ADTCImage->geometry(), QRect(3, 3, 490, 82));
    EXPECT_EQ(page->GaugeImages[0]->geometry(), QRect(251, 207, 242, 196));
    EXPECT_EQ(page->GaugeImages[15]->geometry(), QRect(764, 490, 242, 117));
    // Gauge01 shows the item of row 41, Gauge16 that of row 66.
    EXPECT_EQ(page->GaugeImages[0]->toolTip().toStdString(), main.State().ItemTexts.Cells[41][0]);
    EXPECT_EQ(page->GaugeImages[15]->toolTip().toStdString(), main.State().ItemTexts.Cells[66][0]);
    EXPECT_FALSE(page->GaugeImages[0]->toolTip().isEmpty());
}

} // namespace
} // namespace vx30::apptest
