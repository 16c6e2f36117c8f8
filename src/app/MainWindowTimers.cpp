#include "app/MainWindow.h"

#include "app/AdtcPage.h"
#include "app/AnimatedImage.h"
#include "app/CurvePage.h"
#include "app/DateTimeText.h"
#include "app/HandlerTiming.h"
#include "app/MeterSheet.h"
#include "history/CurveView.h"
#include "history/Recorder.h"
#include "link/LinkStates.h"
#include "views/AdtcAlert.h"

#include <QLabel>
#include <QTabWidget>

namespace vx30 {

void TVX30_Main::Timer1Timer() {
    Time_Lable->setText(QString::fromStdString(DateTimeText(TimeSource().Now())));
    ShowLinkIndicator();
    QWidget* page = FirstPage->currentWidget();
    if (page == TabSheet1 && Timer2->isActive()) {
        HandlerTiming timing("meter refresh");
        TabSheet1->Refresh(state_);
    } else if (page == TabSheet2 && Timer2->isActive() && !state_.ViewingFile) {
        if (UpdateCurveValueLabel(state_, state_.ItemTexts)) {
            TabSheet2->MirrorViewState();
        }
    } else if (page == TabSheet3) {
        TabSheet3->FollowAlert();
    }
}

void TVX30_Main::Timer2Timer() {
    session_.TickLink();
}

void TVX30_Main::Timer3Timer() {
    const RecordTickResult result = session_.TickRecorder();
    TabSheet2->Apply(result.Redraw);
    if (result.Load == RecordFileLoad::Failed) {
        WarnDayFileUnreadable(result.LoadError); // the new day's file
    }
}

void TVX30_Main::ShowLinkIndicator() {
    if (state_.CommunicationState == state_.ShownState) {
        return;
    }
    state_.ShownState = state_.CommunicationState;
    const bool active = LinkActive(state_.CommunicationState);
    Image_Communication->setVisible(active);
    Image_Stop->setVisible(!active);
}

void TVX30_Main::ADTCImageClick() {
    if (AdtcAlertOn(state_)) {
        FirstPage->setCurrentWidget(TabSheet3);
    }
}

} // namespace vx30
