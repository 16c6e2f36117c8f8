#include "app/MainWindow.h"

#include "app/AboutMakerWindow.h"
#include "app/AboutProgramWindow.h"
#include "app/AdtcPage.h"
#include "app/CurvePage.h"
#include "app/DisplayUnitSettingWindow.h"
#include "app/EventLogWindow.h"
#include "app/HelpDocuments.h"
#include "app/InformationPage.h"
#include "app/LanguageSelectDialog.h"
#include "app/SerialSettingWindow.h"
#include "demo/DemoMode.h"
#include "views/LanguageTexts.h"

#include <QMessageBox>

namespace vx30 {

void TVX30_Main::LanguageSelect1Click() {
    const uint8_t remembered = state_.LanguageIndex;
    {
        TLanguage_Select dialog(state_.LanguageIndex, languageFile_, this);
        // OK with no language marked (one without a button is in use)
        // keeps the language as it is.
        if (dialog.exec() == QDialog::Accepted && dialog.MarkedIndex() >= 0) {
            state_.LanguageIndex = static_cast<uint8_t>(dialog.MarkedIndex());
        }
    }
    if (state_.LanguageIndex == remembered) {
        return;
    }
    // The choice applies now even when it cannot be stored, but the user is
    // told that the next start will not remember it.
    const IniWriteResult written = WriteLanguageSelect(settingFile_, state_.LanguageIndex);
    if (!written.Ok) {
        QMessageBox::warning(this, windowTitle(),
                             QString("The language choice could not be saved:\n%1")
                                 .arg(QString::fromStdString(written.Error)));
    }
    ApplyMainTexts();
    TabSheet2->ShowItemName();
    TabSheet3->RepaintGrid();
    ShowDemoState();
}

void TVX30_Main::Rs232SettingClick() {
    // The session tells DemoLeft, which shows the caption and the identity.
    session_.LeaveDemo();
    if (serialSettingForm_ != nullptr) {
        serialSettingForm_->exec();
    }
}

void TVX30_Main::DisplaySettingClick() {
    if (displayUnitSetting_ != nullptr) {
        displayUnitSetting_->exec();
    }
}

void TVX30_Main::EventLog1Click() {
    TEventLog window(context_, eventStore_, this);
    window.exec();
}

void TVX30_Main::VX30RemoteDsiplayHelpClick() {
    OpenProgramDocument(RemoteDisplayManual(state_.LanguageIndex));
}

void TVX30_Main::VX30ContextClick() {
    OpenProgramDocument(ControllerManual(state_.LanguageIndex));
}

void TVX30_Main::AboutVX30Click() {
    TAboutVX30Remote about(context_, this);
    about.exec();
}

void TVX30_Main::AboutTervaneClick() {
    TAboutTervaneCompany about(context_, this);
    about.exec();
}

void TVX30_Main::ExitClick() {
    if (serialSettingForm_ != nullptr && serialSettingForm_->Connected()) {
        serialSettingForm_->ClosePortHandle();
    }
    close();
}

} // namespace vx30
