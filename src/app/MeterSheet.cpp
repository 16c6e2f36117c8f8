#include "app/MeterSheet.h"

#include "app/CanvasView.h"
#include "app/ClickableImage.h"
#include "draw/ImageLists.h"
#include "session/ProgramState.h"

namespace vx30 {

MeterSheet::MeterSheet(QWidget* parent) : PicturePage("BkImg01", parent) {
    Background()->setToolTip(AdtcMessageHint);
    ADTCImage = new CanvasView(drawing_.ADTCImage, this);
    ADTCImage->setObjectName("ADTCImage");
    ADTCImage->move(AdtcImagePlace.X, AdtcImagePlace.Y);
    ADTCImage->setToolTip(AdtcMessageHint);
    connect(ADTCImage, &CanvasView::clicked, this, &PicturePage::backgroundClicked);
    for (int k = 0; k < MeterGaugeCount; ++k) {
        auto* image = new CanvasView(drawing_.GaugeImages[k], this);
        image->setObjectName(QString("GaugeImage%1").arg(k + 1, 2, 10, QChar('0')));
        image->move(MeterGaugePlaces[k].X, MeterGaugePlaces[k].Y);
        GaugeImages[k] = image;
    }
}

void MeterSheet::SetupAndReset() {
    SetupMeterPage(drawing_, &ImageList24x24());
    ResetMeterPage(drawing_);
}

void MeterSheet::Refresh(const ProgramState& state) {
    const MeterRefreshResult result = RefreshMeterPage(drawing_, state, &ImageList24x24());
    switch (result.Cursor) {
    case AdtcCursor::HandPoint: {
        ADTCImage->setCursor(Qt::PointingHandCursor);
        // The box cuts a long line; its tool tip has the texts whole.
        const QString tip = QString::fromStdString(AdtcBoxToolTip(drawing_.AdtcStringInfo));
        ShowAdtcHint(tip.isEmpty() ? QString(AdtcMessageHint) : tip);
        break;
    }
    case AdtcCursor::Default:
        ADTCImage->unsetCursor();
        ShowAdtcHint(AdtcMessageHint);
        break;
    case AdtcCursor::Unchanged:
        break;
    }
}

void MeterSheet::ShowAdtcHint(const QString& hint) {
    // Set only when it changes: an alerting box is drawn on every tick, and
    // a tool tip that is up would be laid out anew each time.
    if (ADTCImage->toolTip() != hint) {
        ADTCImage->setToolTip(hint);
    }
}

void MeterSheet::SetGaugeHints(const std::array<QString, MeterGaugeCount>& hints) {
    for (int k = 0; k < MeterGaugeCount; ++k) {
        GaugeImages[k]->setToolTip(hints[k]);
    }
}

} // namespace vx30
