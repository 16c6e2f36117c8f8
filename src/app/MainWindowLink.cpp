#include "app/MainWindow.h"

#include "app/AdtcPage.h"
#include "app/ConsolePage.h"
#include "app/CoverPicturePage.h"
#include "app/CurvePage.h"
#include "app/InformationPage.h"
#include "app/ItemListPage.h"
#include "app/QtText.h"

#include <QLabel>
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
