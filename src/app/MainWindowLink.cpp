#include "app/MainWindow.h"

#include "app/AdtcPage.h"
#include "app/ConsolePage.h"
#include "app/CoverPicturePage.h"
#include "app/CurvePage.h"
#include "app/InformationPage.h"
#include "app/ItemListPage.h"
#include "app/QtText.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace vx30 {

void TVX30_Main::Image_StopClick() {
    if (session_.Restart() == LinkRestart::OpenPortFirst) {
        Rs232SettingClick();
    }
}

void TVX30_Main::ReceiveNumShown(std::string_view text) {
    TabSheet7->Label1->setText(ToQString(text));
    TabSheet7->Label1->adjustSize();
}

void TVX30_Main::AdtcCountShown(std::string_view text) {
    TabSheet3->ShowAdtcCount(ToQString(text));
}

void TVX30_Main::ItemRowsRefreshed(ItemTable) {
    TabSheet4->TextsChanged();
}

void TVX30_Main::IdentityShown() {
    TabSheet5->ShowIdentity(state_.Identity);
}

void TVX30_Main::LinkTimerSwitched(bool running) {
    if (running) {
        Timer2->start();
    } else {
        Timer2->stop();
    }
}

void TVX30_Main::RecordingArmed(const ArmResult& result) {
    TabSheet2->Apply(result.Redraw);
    if (result.Load == RecordFileLoad::Failed) {
        WarnDayFileUnreadable(result.LoadError);
    }
}

void TVX30_Main::WarnDayFileUnreadable(const std::string& reason) {
    const QString text = QString("The day file cannot be read:\n%1\n%2\n\nNothing is recorded, "
                                 "and the file is left as it is.")
                             .arg(ToQString(state_.RecordFileName), ToQString(reason));
    // Shown once the link's handler has returned: the box waits for the
    // user, and the link must not wait with it.
    QTimer::singleShot(0, this, [this, text] { QMessageBox::warning(this, windowTitle(), text); });
}

void TVX30_Main::DemoLeft() {
    ShowDemoState();
    TabSheet5->ShowIdentity(state_.Identity);
}

void TVX30_Main::PictureProgressShown(int32_t blocks) {
    TabSheet6->ShowProgress(blocks);
}

void TVX30_Main::PictureLampShown(LampColour colour) {
    TabSheet6->ShowLamp(colour);
}

void TVX30_Main::CoverPictureShown() {
    TabSheet6->ShowCoverPicture();
}

} // namespace vx30
