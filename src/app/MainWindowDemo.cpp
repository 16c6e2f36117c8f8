#include "app/MainWindow.h"

#include "app/AdtcPage.h"
#include "app/CurvePage.h"
#include "app/HandlerTiming.h"
#include "app/InformationPage.h"
#include "app/ItemListPage.h"
#include "app/MeterSheet.h"
#include "history/CurveView.h"
#include "views/AdtcTexts.h"

#include <QTabWidget>
#include <QTimer>

namespace vx30 {

void TVX30_Main::EnterDemoMode1Click() {
    if (session_.ToggleDemo() == DemoToggle::Ignored) {
        return;
    }
    ShowDemoState();
    TabSheet5->ShowIdentity(state_.Identity);
}

void TVX30_Main::Timer4Timer() {
    const DemoTickReport report = session_.TickDemo();
    if (!state_.DemoTimerRunning) {
        ShowDemoState();
    }
    TabSheet2->Apply(report.Redraw);
    TabSheet4->TextsChanged();
    if (report.TroubleCodeMade) {
        // The count beside the grid follows the made-up codes as it follows
        // the controller's.
        TabSheet3->ShowAdtcCount(QString::fromStdString(AdtcCountText(state_)));
    }

    QWidget* page = FirstPage->currentWidget();
    if (page == TabSheet1) {
        HandlerTiming timing("meter refresh");
        TabSheet1->Refresh(state_);
    } else if (page == TabSheet2) {
        if (UpdateCurveValueLabel(state_, state_.ItemTexts)) {
            TabSheet2->MirrorViewState();
        }
    } else if (page == TabSheet3) {
        TabSheet3->FollowAlert();
    }
}

} // namespace vx30
