#include "ProgramFolder.h"
#include "Screenshots.h"

#include "app/AdtcPage.h"
#include "app/CanvasView.h"
#include "app/CurvePage.h"
#include "app/InformationPage.h"
#include "app/ItemListModel.h"
#include "app/ItemListPage.h"
#include "app/MainWindow.h"
#include "app/MeterSheet.h"
#include "draw/CurveDrawing.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

// Item list rows (the model leaves out the heading row 0).
constexpr int CoolantRow = 19;
constexpr int EngineSpeedRow = 41;
constexpr int BatteryRow = 30;

QString ItemValue(TVX30_Main& main, int row) {
    return main.TabSheet4->Model->index(row - 1, 1).data().toString();
}

struct StateCase {
    int CommunicationState;
    bool Allowed;
};

class DemoStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(DemoStates, MenuItemActsOnlyWhileTheLinkIsStoppedOrFailed) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    main.State().CommunicationState = static_cast<LinkState>(GetParam().CommunicationState);
    main.EnterDemoMode1->trigger();
    EXPECT_EQ(main.State().DemoMode, GetParam().Allowed);
    EXPECT_EQ(main.Timer4->isActive(), GetParam().Allowed);
    EXPECT_EQ(main.EnterDemoMode1->text(),
              GetParam().Allowed ? "Stop Demo Mode" : "Enter Demo Mode");
}

INSTANTIATE_TEST_SUITE_P(DemoMode, DemoStates,
                         ::testing::Values(StateCase{0, true}, StateCase{1, false},
                                           StateCase{2, true}, StateCase{3, false},
                                           StateCase{4, false}, StateCase{5, false},
                                           StateCase{6, true}, StateCase{7, false}),
                         [](const ::testing::TestParamInfo<StateCase>& param) {
                             return "State" + std::to_string(param.param.CommunicationState);
                         });

// The demo's trouble codes carry the long "Data valid but ..." texts, which
// the meter page's box cuts with "…": its tool tip has them whole.
TEST(DemoMode, AnAlertTooLongForTheBoxIsWholeInItsToolTip) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    TVX30_Main& main = folder.Start().Main();
    main.FirstShowDone = 1; // no splash over the page
    main.FirstPage->setCurrentWidget(main.TabSheet1);
    main.EnterDemoMode1->trigger();
    const MeterPage& drawing = main.TabSheet1->Drawing();
    bool cut = false;
    for (int tick = 0; tick < 600 && !cut; ++tick) {
        folder.clock.Advance(1000);
        main.Timer4Timer();
        cut = drawing.AdtcBoxShown &&
              drawing.ADTCImage.TextWidth(drawing.AdtcStringInfo.FmiLine) > 490 - 12;
    }
    ASSERT_TRUE(cut) << "no long trouble code in 600 demo seconds";
    const QString tip = main.TabSheet1->ADTCImage->toolTip();
    EXPECT_TRUE(tip.contains(QString::fromStdString(drawing.AdtcStringInfo.FmiLine)))
        << tip.toStdString();
    SaveForEyes(&main, "meter-demo-alert.png");
    main.EnterDemoMode1->trigger();
}

TEST(DemoMode, FirstTickShowsItsValuesInTheItemListAndOnTheGauges) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    TVX30_Main& main = folder.Start().Main();
    main.EnterDemoMode1->trigger();
    EXPECT_EQ(main.TabSheet5->FirmwareVersion->text(), "Demo Mode");

    main.Timer4Timer();
    EXPECT_EQ(ItemValue(main, CoolantRow), "1");      // raw 41
    EXPECT_EQ(ItemValue(main, EngineSpeedRow), "40"); // raw 320
    EXPECT_EQ(ItemValue(main, BatteryRow), "6.1");    // raw 122
    EXPECT_EQ(main.TabSheet1->Drawing().Gauge01.LastValue, 40.0f);
    EXPECT_EQ(main.TabSheet1->Drawing().Gauge02.LastValue, 1.0f);

    // Leaving by the menu item stops the tick.
    main.EnterDemoMode1->trigger();
    EXPECT_FALSE(main.State().DemoMode);
    EXPECT_FALSE(main.Timer4->isActive());
    EXPECT_EQ(main.TabSheet5->FirmwareVersion->text(), "");
}

TEST(DemoMode, TroubleCodeRaisesTheAlertBoxOnTheMeterPage) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    main.State().DemoPhase = 19.0f; // the next tick reaches 20, where a code comes
    main.EnterDemoMode1->trigger();
    main.Timer4Timer();
    EXPECT_EQ(main.State().ADTC_Number, 1);
    EXPECT_TRUE(main.TabSheet1->Drawing().AdtcBoxShown);
    EXPECT_EQ(main.TabSheet1->ADTCImage->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(main.TabSheet3->Label6->text(), "Number of ADTC : 1");
}

TEST(DemoMode, TickDrawsTheLiveCurveAndValueOnTheCurvePage) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    main.FirstPage->setCurrentWidget(main.TabSheet2);
    main.EnterDemoMode1->trigger();
    // A curve needs samples in neighbouring columns of the half-hour window.
    for (int second = 30; second < 40; ++second) {
        folder.clock.SetNow({2026, 3, 14, 10, 20, second});
        main.Timer4Timer();
    }
    // The window moved to the current minute and shows the samples.
    EXPECT_EQ(main.TabSheet2->TimeScrollBar->value(), 10 * 60 + 20);
    EXPECT_EQ(main.TabSheet2->Item_Value_L->text().toStdString(),
              main.State().ItemTexts.Cells[EngineSpeedRow][1]);
    EXPECT_FALSE(main.TabSheet2->Item_Value_L->text().isEmpty());
    const QImage& image = main.TabSheet2->CurveDrawing().Image();
    bool curve = false;
    for (int y = 0; y < image.height() && !curve; ++y) {
        for (int x = 0; x < image.width() && !curve; ++x) {
            curve = (image.pixel(x, y) & 0xFFFFFF) == (CurveColour & 0xFFFFFF);
        }
    }
    EXPECT_TRUE(curve);
}

TEST(DemoMode, TickWhileAFileIsViewedLeavesTheValueLabelEmpty) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    folder.Write("Record/20260301-A.rec", std::string(1000, '\0'));
    main.TabSheet2->SetFileChooser(
        [&](QWidget*, const QString&) { return folder.File("Record/20260301-A.rec"); });
    main.FirstPage->setCurrentWidget(main.TabSheet2);
    main.TabSheet2->LoadCurveFileButtonClick();
    ASSERT_TRUE(main.State().ViewingFile);
    main.EnterDemoMode1->trigger();
    main.Timer4Timer();
    EXPECT_TRUE(main.TabSheet2->Item_Value_L->text().isEmpty());
    EXPECT_EQ(main.TabSheet2->History_Date->text(), "20260301-A");
}

struct CaptionCase {
    const char* Language;
    const char* Enter;
    const char* Stop;
};

class DemoCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(DemoCaptions, FollowTheLanguageAndTheDemoState) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    folder.WriteSettings(GetParam().Language);
    TVX30_Main& main = folder.Start().Main();
    EXPECT_EQ(main.EnterDemoMode1->text(), QString::fromUtf8(GetParam().Enter));
    main.EnterDemoMode1->trigger();
    EXPECT_EQ(main.EnterDemoMode1->text(), QString::fromUtf8(GetParam().Stop));
}

INSTANTIATE_TEST_SUITE_P(DemoMode, DemoCaptions,
                         ::testing::Values(CaptionCase{"0", "Enter Demo Mode", "Stop Demo Mode"},
                                           CaptionCase{"1", "進入展示模式", "停止展示模式"},
                                           CaptionCase{"2", "进入展示模式", "停止展示模式"},
                                           CaptionCase{"7", "Enter Demo Mode", "Stop Demo Mode"}),
                         [](const ::testing::TestParamInfo<CaptionCase>& param) {
                             return std::string("Language") + param.param.Language;
                         });

} // namespace
} // namespace vx30::apptest
