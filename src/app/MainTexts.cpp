#include "app/MainWindow.h"

#include "app/AdtcGridModel.h"
#include "app/AdtcPage.h"
#include "app/CoverPicturePage.h"
#include "app/InformationPage.h"
#include "app/ItemListPage.h"
#include "app/MeterSheet.h"
#include "app/QtLanguage.h"
#include "report/ReportTexts.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"
#include "views/MeterFeed.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <array>

namespace vx30 {

namespace {
void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}
} // namespace

void TVX30_Main::ApplyMainTexts() {
    // Qt's dialogs, buttons and calendars speak the language of the
    // program's own texts.
    ApplyQtLanguage(state_.LanguageIndex, programFolder_);
    // The window's own texts come from one read of the file.
    const std::string content = languageFile_.ReadContentOrEmpty();
    const uint8_t language = state_.LanguageIndex;
    auto text = [&](const char* key, const char* builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, language, key, builtInDefault));
    };

    setWindowTitle(text("VX30_Main->Caption", "VX-30 Remote Control Application"));
    Setting->setTitle(text("Setting->Caption", "Setting"));
    Rs232Setting->setText(text("Rs232Setting->Caption", "RS-232 Setting"));
    DisplaySetting->setText(text("DisplaySetting->Caption", "Display and Unit Setting"));
    SaveParameters->setText(text("SaveParameters->Caption", "Save Parameters..."));
    LoadParameters->setText(text("LoadParameters->Caption", "Load Parameters..."));
    Help->setTitle(text("Help->Caption", "Help"));
    VX30RemoteDsiplayHelp->setText(
        text("VX30RemoteDsiplayHelp->Caption", "VX-30 Remote Dsiplay Help"));
    VX30Context->setText(text("VX30Context->Caption", "VX-30 Context"));
    AboutVX30->setText(text("AboutVX30->Caption", "About VX-30 Remote Display"));
    AboutTervane->setText(text("AboutTervane->Caption", "About Tervane"));
    System->setTitle(text("System->Caption", "System"));
    LanguageSelect1->setText(text("LanguageSelect1->Caption", "Language Select"));
    EventLog1->setText(text("EventLog1->Caption", "Event Log..."));
    Exit->setText(text("Exit->Caption", "Exit"));
    ServiceReport1->setText(
        QString::fromStdString(ReportTexts(content, language)[ReportText::MenuCaption]));
    FirstPage->setTabText(0, text("TabSheet1->Caption", "Meter"));
    FirstPage->setTabText(1, text("TabSheet2->Caption", "RecGraph"));
    FirstPage->setTabText(2, text("TabSheet3->Caption", "ADTC"));
    FirstPage->setTabText(3, text("TabSheet4->Caption", "Item List"));
    FirstPage->setTabText(4, text("TabSheet5->Caption", "VX-30 Infomation"));
    FirstPage->setTabText(5, text("TabSheet6->Caption", "Cover Picture"));
    TabSheet5->VX30_Info->setTitle(text("VX30_Info->Caption", "VX-30 Information"));
    SetLabelText(TabSheet5->FirmwareVersion_L,
                 text("FirmwareVersion->Caption", "Firmware Version"));
    SetLabelText(TabSheet5->BarcodeNo_L, text("BarcodeNo->Caption", "Barcode No"));
    SetLabelText(TabSheet5->DeviceAddress_L, text("DeviceAddress->Caption", "Device Address"));
    TabSheet6->LoadPicture->setText(text("LoadPicture->Caption", "Load Picture"));
    TabSheet6->DownloadPicture->setText(text("DownloadPicture->Caption", "Download Picture"));
    TabSheet6->UploadPicture->setText(text("UploadPicture->Caption", "Upload Picture"));
    TabSheet6->DefaultPicture->setText(text("DefaultPicture->Caption", "Default Picture"));
    TabSheet6->CancelAction->setText(text("CancelAction->Caption", "Cancel Action"));
    FillItemHeadings(languageFile_, language, state_.ItemTexts);
    FillItemNames(languageFile_, language, state_.ItemTexts);
    TabSheet4->TextsChanged();
    TabSheet3->Model->SetHeadingText(1, text("StringGrid2->Cells_1_0", "Engine Hour"));

    std::array<QString, MeterGaugeCount> hints;
    for (int k = 0; k < MeterGaugeCount; ++k) {
        hints[k] = QString::fromStdString(MeterGaugeHint(state_.ItemTexts, k + 1));
    }
    TabSheet1->SetGaugeHints(hints);
    TabSheet3->Model->SetHeadingText(0, "NO.");
}

} // namespace vx30
