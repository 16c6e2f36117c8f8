#include "app/MainWindow.h"

#include "app/AdtcPage.h"
#include "app/AnimatedImage.h"
#include "app/DateTimeText.h"
#include "history/Recorder.h"
#include "protocol/LiveTableOps.h"

#include <QLabel>
#include <QTabWidget>

namespace vx30 {

namespace {
constexpr uint8_t AdtcAlertParameter = 29;

int32_t AdtcAlert(const LiveTables& tables) {
    return ParameterValue(tables, AdtcAlertParameter);
}
} // namespace

void TVX30_Main::Timer1Timer() {
    Time_Lable->setText(QString::fromStdString(DateTimeText(clock_->Now())));
    ShowLinkIndicator();
    if (FirstPage->currentWidget() == TabSheet3) {
        TabSheet3->FollowAlert(AdtcAlert(state_));
    }
}

void TVX30_Main::Timer3Timer() {
    RecordTimerTick(state_, *clock_, programFolder_.toStdString());
}

void TVX30_Main::ShowLinkIndicator() {
    if (state_.CommunicationState == state_.ShownState) {
        return;
    }
    state_.ShownState = state_.CommunicationState;
    // Odd states are the ones in which the link is at work.
    const bool active = (state_.CommunicationState & 1) != 0;
    Image_Communication->setVisible(active);
    Image_Stop->setVisible(!active);
}

void TVX30_Main::ADTCImageClick() {
    if (AdtcAlert(state_) != 0) {
        FirstPage->setCurrentWidget(TabSheet3);
    }
}

} // namespace vx30
