#include "ProgramFolder.h"

#include "app/AdtcGridModel.h"
#include "app/AdtcPage.h"
#include "app/CanvasView.h"
#include "app/CoverPicturePage.h"
#include "app/InformationPage.h"
#include "app/MainWindow.h"
#include "app/MeterSheet.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

std::string SettingValue(const ProgramFolder& folder) {
    const IniFile settings(folder.File("VX-30 Setting.ini").toStdString());
    return settings.ReadString("VX-30 Setting", "Language Select", "<missing>");
}

TEST(StartUp, FirstStartWithoutFilesIsEnglishAndWritesTheLanguage) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();

    EXPECT_EQ(main.State().LanguageIndex, 0);
    EXPECT_EQ(SettingValue(folder), "0");
    EXPECT_TRUE(QDir(folder.File("Record")).exists());

    // With no language file every main window text is its built-in default.
    EXPECT_EQ(main.windowTitle(), "VX-30 Remote Control Application");
    EXPECT_EQ(main.Setting->title(), "Setting");
    EXPECT_EQ(main.Rs232Setting->text(), "RS-232 Setting");
    EXPECT_EQ(main.DisplaySetting->text(), "Display and Unit Setting");
    EXPECT_EQ(main.Help->title(), "Help");
    EXPECT_EQ(main.VX30RemoteDsiplayHelp->text(), "VX-30 Remote Dsiplay Help");
    EXPECT_EQ(main.VX30Context->text(), "VX-30 Context");
    EXPECT_EQ(main.AboutVX30->text(), "About VX-30 Remote Display");
    EXPECT_EQ(main.AboutTervane->text(), "About Tervane");
    EXPECT_EQ(main.System->title(), "System");
    EXPECT_EQ(main.LanguageSelect1->text(), "Language Select");
    EXPECT_EQ(main.Exit->text(), "Exit");
    const char* const tabs[] = {"Meter",     "RecGraph",         "ADTC",
                                "Item List", "VX-30 Infomation", "Cover Picture"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(main.FirstPage->tabText(k), tabs[k]) << "tab " << k;
    }
    EXPECT_EQ(main.TabSheet5->VX30_Info->title(), "VX-30 Information");
    EXPECT_EQ(main.TabSheet5->FirmwareVersion_L->text(), "Firmware Version");
    EXPECT_EQ(main.TabSheet5->BarcodeNo_L->text(), "Barcode No");
    EXPECT_EQ(main.TabSheet5->DeviceAddress_L->text(), "Device Address");
    EXPECT_EQ(main.TabSheet6->LoadPicture->text(), "Load Picture");
    EXPECT_EQ(main.TabSheet6->DownloadPicture->text(), "Download Picture");
    EXPECT_EQ(main.TabSheet6->UploadPicture->text(), "Upload Picture");
    EXPECT_EQ(main.TabSheet6->DefaultPicture->text(), "Default Picture");
    EXPECT_EQ(main.TabSheet6->CancelAction->text(), "Cancel Action");
    EXPECT_EQ(main.TabSheet3->Model->HeadingText(0), "NO.");
    EXPECT_EQ(main.TabSheet3->Model->HeadingText(1), "Engine Hour");
    // Names come only from the language file: without it the tips are empty.
    EXPECT_EQ(main.TabSheet1->GaugeImages[0]->toolTip(), "");
}

TEST(StartUp, WindowAndTimersAsTheProgramStarts) {
    ProgramFolder folder;
    folder.clock.SetNow({2012, 3, 26, 14, 3, 9});
    TVX30_Main& main = folder.Start().Main();

    EXPECT_EQ(main.centralWidget()->size(), QSize(1016, 734));
    EXPECT_EQ(main.FirstPage->currentIndex(), 0);
    EXPECT_EQ(main.FirstPage->count(), 7);
    EXPECT_FALSE(main.FirstPage->isTabVisible(6));
    EXPECT_EQ(main.Time_Lable->text(), "2012-03-26 14:3:9");

    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.Timer1->interval(), 1000);
    EXPECT_FALSE(main.Timer2->isActive());
    EXPECT_EQ(main.Timer2->interval(), 10);
    EXPECT_EQ(main.Timer2->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(main.Timer3->isActive());
    EXPECT_EQ(main.Timer3->interval(), 500);
    EXPECT_FALSE(main.Timer4->isActive());

    const ProgramState& state = main.State();
    EXPECT_EQ(state.SlaveAddress, 6);
    EXPECT_EQ(state.DeviceType, 5);
    EXPECT_EQ(state.DeviceNumber, 2);
    EXPECT_EQ(state.CommunicationState, LinkState::Closed);
    EXPECT_EQ(main.FirstShowDone, 0);
}

TEST(StartUp, LanguageTwoStartsInSimplifiedChinese) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    folder.WriteSettings("2");
    TVX30_Main& main = folder.Start().Main();

    EXPECT_EQ(main.State().LanguageIndex, 2);
    EXPECT_EQ(main.Exit->text(), QString::fromUtf8("退出"));
    EXPECT_EQ(main.FirstPage->tabText(0), QString::fromUtf8("仪表"));
    EXPECT_EQ(main.FirstPage->tabText(1), QString::fromUtf8("记录曲线"));
    EXPECT_EQ(main.TabSheet5->FirmwareVersion_L->text(), QString::fromUtf8("固件版本"));
    // The settings file already held a language: it is left as it was.
    EXPECT_EQ(SettingValue(folder), "2");
    // Gauge tips are the item names of the language (row 41, engine speed).
    EXPECT_TRUE(main.TabSheet1->GaugeImages[0]->toolTip().startsWith("190"));
}

// Language files that lack keys, or hold them empty.
struct PartialFileCase {
    const char* name;
    const char* settings;
    const char* languageFile;
    std::function<QString(TVX30_Main&)> read;
    const char* expected;
};

// Test listings name the case, not its bytes.
void PrintTo(const PartialFileCase& c, std::ostream* out) {
    *out << c.name;
}

class PartialLanguageFile : public ::testing::TestWithParam<PartialFileCase> {};

TEST_P(PartialLanguageFile, MissingKeysTakeTheirDefaults) {
    const PartialFileCase& c = GetParam();
    ProgramFolder folder;
    folder.WriteSettings(c.settings);
    folder.Write("VX-30 Language.ini", c.languageFile);
    TVX30_Main& main = folder.Start().Main();
    EXPECT_EQ(c.read(main), QString::fromUtf8(c.expected));
}

const char* const OnlyMeterInOne = "[0]\nTabSheet1->Caption=Zero\n[1]\nTabSheet1->Caption=儀表一\n";
const char* const AllButRecordCurve =
    "[0]\nTabSheet1->Caption=Gauges\nTabSheet3->Caption=Codes\nExit->Caption=Quit\n";

INSTANTIATE_TEST_SUITE_P(
    StartUp, PartialLanguageFile,
    ::testing::Values(
        PartialFileCase{"SectionOneMeterTab", "1", OnlyMeterInOne,
                        [](TVX30_Main& m) { return m.FirstPage->tabText(0); }, "儀表一"},
        PartialFileCase{"SectionOneOtherTab", "1", OnlyMeterInOne,
                        [](TVX30_Main& m) { return m.FirstPage->tabText(2); }, "ADTC"},
        PartialFileCase{"SectionOneTitle", "1", OnlyMeterInOne,
                        [](TVX30_Main& m) { return m.windowTitle(); },
                        "VX-30 Remote Control Application"},
        PartialFileCase{"SectionOneExit", "1", OnlyMeterInOne,
                        [](TVX30_Main& m) { return m.Exit->text(); }, "Exit"},
        PartialFileCase{"SectionOneGroupBox", "1", OnlyMeterInOne,
                        [](TVX30_Main& m) { return m.TabSheet5->VX30_Info->title(); },
                        "VX-30 Information"},
        PartialFileCase{"SectionOneGridHeading", "1", OnlyMeterInOne,
                        [](TVX30_Main& m) { return m.TabSheet3->Model->HeadingText(1); },
                        "Engine Hour"},
        PartialFileCase{"RecordCurveTabMissing", "0", AllButRecordCurve,
                        [](TVX30_Main& m) { return m.FirstPage->tabText(1); }, "RecGraph"},
        PartialFileCase{"OtherKeysOfThatFileApply", "0", AllButRecordCurve,
                        [](TVX30_Main& m) { return m.Exit->text(); }, "Quit"},
        PartialFileCase{"EmptyExitEmptiesTheItem", "0", "[0]\nExit->Caption=\n",
                        [](TVX30_Main& m) { return m.Exit->text(); }, ""},
        PartialFileCase{"EmptyTabCaption", "0", "[0]\nTabSheet4->Caption=   \n",
                        [](TVX30_Main& m) { return m.FirstPage->tabText(3); }, ""},
        PartialFileCase{"LanguageThreeReadsSectionThree", "3",
                        "[0]\nExit->Caption=Zero\n[3]\nExit->Caption=Three\n",
                        [](TVX30_Main& m) { return m.Exit->text(); }, "Three"},
        PartialFileCase{"LanguageThreeWithoutSectionIsEnglish", "3", "[0]\nExit->Caption=Zero\n",
                        [](TVX30_Main& m) { return m.Exit->text(); }, "Exit"},
        PartialFileCase{"NotANumberIsEnglish", "2x",
                        "[0]\nExit->Caption=Zero\n[2]\nExit->Caption=Two\n",
                        [](TVX30_Main& m) { return m.Exit->text(); }, "Zero"}),
    [](const ::testing::TestParamInfo<PartialFileCase>& param) { return param.param.name; });

TEST(StartUp, EmptyLanguageSelectIsWrittenAsZero) {
    ProgramFolder folder;
    folder.Write("VX-30 Setting.ini", "[VX-30 Setting]\nLanguage Select=\n[Other]\nKeep=1\n");
    TVX30_Main& main = folder.Start().Main();
    EXPECT_EQ(main.State().LanguageIndex, 0);
    EXPECT_EQ(SettingValue(folder), "0");
    const IniFile settings(folder.File("VX-30 Setting.ini").toStdString());
    EXPECT_EQ(settings.ReadString("Other", "Keep", ""), "1");
}

} // namespace
} // namespace vx30::apptest
