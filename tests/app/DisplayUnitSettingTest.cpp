#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/DisplayUnitSettingWindow.h"
#include "app/MainWindow.h"
#include "app/ShapeLamp.h"
#include "app/UpDownControl.h"
#include "link/LinkStates.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace vx30::apptest {
namespace {

class DisplayUnitSettingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        windows = &folder.Start();
        main = &windows->Main();
        window = &windows->DisplayUnitSetting();
    }

    void SetParameter(int id, int32_t value) {
        main->State().ParameterList[id - 1].value = value;
        main->State().ParameterList[id - 1].valid = true;
    }

    ProgramFolder folder;
    ProgramWindows* windows = nullptr;
    TVX30_Main* main = nullptr;
    TDisplayUnitSetting* window = nullptr;
};

TEST_F(DisplayUnitSettingWindow, StartValuesAndSettingsAgree) {
    const ParameterSettings& settings = main->State().Settings;
    EXPECT_EQ(window->size(), QSize(794, 570));
    EXPECT_EQ(window->Edit1->text(), "8,000");
    EXPECT_EQ(settings.MaxRPM, 8000);
    EXPECT_EQ(window->Edit2->text(), "200");
    EXPECT_EQ(window->Edit3->text(), "100");
    EXPECT_EQ(settings.FuelTank, 100);
    EXPECT_EQ(window->Edit4->text(), "0");
    EXPECT_EQ(window->J1939_Device_Address_Edit->text(), "46");
    EXPECT_EQ(window->J1939_Request_Time_Edit->text(), "5");
    EXPECT_EQ(window->Start_Engine_Hour_Text->text(), "");
    EXPECT_TRUE(window->Start_Engine_Hour_Text->isReadOnly());
    EXPECT_EQ(window->LCDBrightness->value(), 5);
    EXPECT_EQ(window->Label19->text(), "50 %");
    EXPECT_EQ(window->RecordGraphicTimeRange->currentText(), "32 Mins");
    EXPECT_EQ(settings.RecordGraphicTimeRange, 2);
    EXPECT_EQ(window->ConnectState->Colour(), LampGreen);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(window->Timer1->interval(), 500);
    EXPECT_EQ(window->Timer2->interval(), 500);
    EXPECT_EQ(window->DownLoadButton->size(), QSize(54, 54));
    EXPECT_EQ(window->UpLoadButton->size(), QSize(54, 54));
    EXPECT_EQ(window->QuitButtom->size(), QSize(76, 76));
    EXPECT_EQ(window->ConnectState->geometry(), QRect(156, 423, 41, 49));
}

TEST_F(DisplayUnitSettingWindow, ListsHoldTheirItemsInOrder) {
    const struct {
        QComboBox* list;
        QStringList items;
    } cases[] = {
        {window->SpeedUnit, {"KM/H", "MPH"}},
        {window->DistanceUnit, {"KM", "MILES"}},
        {window->PressureUnit, {"KPA", "PSI", "BAR"}},
        {window->VolumeUnit, {"LITRE", "GAL"}},
        {window->TemperatureUnit, {QString::fromUtf8("℃"), QString::fromUtf8("℉")}},
        {window->LanguageSelectSetting, {"English", QString::fromUtf8("繁體中文")}},
        {window->RecordGraphicTimeRange,
         {"4 Mins", "8 Mins", "32 Mins", "60 Mins", "2 Hours", "4 Hours", "8 Hours"}},
        {window->BeepOnOff, {"OFF", "ON"}},
        {window->QuadAdjust, {"OFF", "ON"}},
        {window->J1939_Request, {"No", "Yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        QStringList items;
        for (int i = 0; i < c.list->count(); ++i) {
            items << c.list->itemText(i);
        }
        EXPECT_EQ(items, c.items);
        EXPECT_FALSE(c.list->isEditable());
    }
}

TEST_F(DisplayUnitSettingWindow, UpDownsHaveTheirRangesAndSteps) {
    const struct {
        UpDownControl* upDown;
        int minimum, maximum, increment;
    } cases[] = {
        {window->MaxRPM, 2000, 9000, 1000},        {window->MaxSpeed, 100, 200, 10},
        {window->FuelTank, 0, 10000, 1},           {window->ServiceHour, 0, 9999, 1},
        {window->J1939_Device_Address, 1, 254, 1}, {window->J1939_Request_Time, 1, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upDown->objectName().toStdString());
        EXPECT_EQ(c.upDown->Minimum(), c.minimum);
        EXPECT_EQ(c.upDown->Maximum(), c.maximum);
        EXPECT_EQ(c.upDown->Increment(), c.increment);
    }
}

TEST_F(DisplayUnitSettingWindow, EveryControlChangeIsWrittenIntoTheSettings) {
    const ParameterSettings& settings = main->State().Settings;
    window->SpeedUnit->setCurrentIndex(1);
    window->DistanceUnit->setCurrentIndex(1);
    window->PressureUnit->setCurrentIndex(2);
    window->VolumeUnit->setCurrentIndex(1);
    window->TemperatureUnit->setCurrentIndex(1);
    window->LanguageSelectSetting->setCurrentIndex(1);
    window->RecordGraphicTimeRange->setCurrentIndex(6);
    window->BeepOnOff->setCurrentIndex(1);
    window->QuadAdjust->setCurrentIndex(1);
    window->J1939_Request->setCurrentIndex(1);
    window->MaxRPM->StepUp();
    window->MaxSpeed->StepDown();
    window->FuelTank->StepUp();
    window->ServiceHour->StepUp();
    window->J1939_Device_Address->StepDown();
    window->J1939_Request_Time->StepUp();
    window->LCDBrightness->setValue(8);

    ParameterSettings expected;
    expected.SpeedUnit = 1;
    expected.DistanceUnit = 1;
    expected.PressureUnit = 2;
    expected.VolumeUnit = 1;
    expected.TemperatureUnit = 1;
    expected.LanguageSelectSetting = 1;
    expected.RecordGraphicTimeRange = 6;
    expected.BeepOnOff = 1;
    expected.QuadAdjust = 1;
    expected.J1939_Request = 1;
    expected.MaxRPM = 9000;
    expected.MaxSpeed = 190;
    expected.FuelTank = 101;
    expected.ServiceHour = 1;
    expected.J1939_Device_Address = 45;
    expected.J1939_Request_Time = 6;
    expected.LCDBrightness = 8;
    EXPECT_EQ(std::memcmp(&settings, &expected, sizeof expected), 0);
    EXPECT_EQ(window->Edit1->text(), "9,000");
    EXPECT_EQ(window->Edit2->text(), "190");
    EXPECT_EQ(window->Label19->text(), "80 %");
}

TEST_F(DisplayUnitSettingWindow, TypedNumbersAreKeptInRangeAndRegrouped) {
    const struct {
        const char* typed;
        int32_t setting;
        const char* shownAfter;
    } cases[] = {
        {"250", 250, "250"},
        {"12345", 10000, "10,000"},
        {"1,500", 1500, "1,500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window->Edit3->clear();
        QTest::keyClicks(window->Edit3, c.typed);
        EXPECT_EQ(main->State().Settings.FuelTank, c.setting);
        EXPECT_EQ(window->Edit3->text(), c.typed); // kept as typed while typing
        emit window->Edit3->editingFinished();
        EXPECT_EQ(window->Edit3->text(), c.shownAfter);
    }
}

TEST_F(DisplayUnitSettingWindow, FormShowTakesTheValidParametersOnly) {
    SetParameter(1, 8);
    SetParameter(4, 12345);
    SetParameter(6, 1);
    SetParameter(13, 5000);
    SetParameter(16, 77);                       // no control
    main->State().ParameterList[2].value = 999; // service hours, not valid
    window->FormShow();
    const ParameterSettings& settings = main->State().Settings;
    EXPECT_EQ(window->LCDBrightness->value(), 8);
    EXPECT_EQ(window->Label19->text(), "80 %");
    EXPECT_EQ(window->Start_Engine_Hour_Text->text(), "617.25");
    EXPECT_EQ(window->SpeedUnit->currentText(), "MPH");
    EXPECT_EQ(window->Edit1->text(), "5,000");
    EXPECT_EQ(window->MaxRPM->Position(), 5000);
    EXPECT_EQ(settings.LCDBrightness, 8);
    EXPECT_EQ(settings.SpeedUnit, 1);
    EXPECT_EQ(settings.MaxRPM, 5000);
    EXPECT_EQ(settings.ServiceHour, 0);
    EXPECT_EQ(window->Edit4->text(), "0");
}

TEST_F(DisplayUnitSettingWindow, AValueOutsideAListShowsNoItemAndIsNotRewritten) {
    SetParameter(8, 7); // pressure unit the list has no item for
    window->FormShow();
    EXPECT_EQ(window->PressureUnit->currentIndex(), -1);
    EXPECT_EQ(main->State().Settings.PressureUnit, 7);
    window->PressureUnit->setCurrentIndex(2);
    EXPECT_EQ(main->State().Settings.PressureUnit, 2);
}

TEST_F(DisplayUnitSettingWindow, FormShowTranslatesAndResetsTheWatch) {
    folder.CopyDeliveredLanguageFile();
    main->State().LanguageIndex = 1;
    window->ConnectState->SetColour(LampRed);
    window->Timer1->start();
    window->FormShow();
    EXPECT_EQ(window->DownLoadButton->toolTip(), QString::fromUtf8("下載參數"));
    EXPECT_EQ(window->UpLoadButton->toolTip(), QString::fromUtf8("上傳參數"));
    EXPECT_NE(window->GroupBox1->title(), "Unit Setting Select");
    EXPECT_NE(window->Label1->text(), "Speed Unit");
    EXPECT_EQ(window->Label19->text(), "50 %");
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->ConnectState->Colour(), LampGreen);

    main->State().LanguageIndex = 7;
    window->FormShow();
    EXPECT_EQ(window->DownLoadButton->toolTip(), "Down Load Parameter");
    EXPECT_EQ(window->UpLoadButton->toolTip(), "Up Load Parameter");
}

TEST_F(DisplayUnitSettingWindow, EnglishFallbacksWithoutALanguageFile) {
    window->FormShow();
    EXPECT_EQ(window->windowTitle(), "Display and Unit Setting");
    EXPECT_EQ(window->GroupBox5->title(), "J1939 Setting");
    EXPECT_EQ(window->Label22->text(), "J1939 Request Time");
    EXPECT_EQ(window->Label18->text(), "Quad Meter Adjust ON/OFF");
}

TEST_F(DisplayUnitSettingWindow, TransferButtonsAreHiddenWhileTheLinkIsStopped) {
    window->show();
    EXPECT_FALSE(window->DownLoadButton->isVisible());
    EXPECT_FALSE(window->UpLoadButton->isVisible());
    window->close();
}

TEST_F(DisplayUnitSettingWindow, TransferRefusedByAStoppedLinkShowsRed) {
    window->DownLoadButtonClick();
    EXPECT_EQ(window->ConnectState->Colour(), LampRed);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(main->State().CommunicationState, LinkState::Closed);
    window->UpLoadButtonClick();
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(main->State().CommunicationState, LinkState::Closed);
}

TEST_F(DisplayUnitSettingWindow, WatchEndsRedWhenTheLinkFails) {
    main->State().CommunicationState = LinkState::ReadingIdentity;
    window->Timer1->start();
    window->Timer1Timer();
    EXPECT_TRUE(window->Timer1->isActive());
    main->State().CommunicationState = LinkState::IdentityFailed;
    window->Timer1Timer();
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->ConnectState->Colour(), LampRed);
}

TEST_F(DisplayUnitSettingWindow, MenuItemOpensTheWindowModally) {
    QString shown;
    WhenModalShows([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    main->DisplaySetting->trigger();
    EXPECT_EQ(shown, "DisplayUnitSetting");
}

TEST_F(DisplayUnitSettingWindow, QuitButtonClosesTheWindow) {
    window->show();
    window->QuitButtom->click();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace vx30::apptest
