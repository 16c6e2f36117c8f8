#include "app/MainWindow.h"

#include "app/QtText.h"
#include "views/LanguageTexts.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

namespace vx30 {

void TVX30_Main::OpenEventHistory() {
    const QString path = QDir(programFolder_).filePath(EventStoreFileName);
    const StoreOpenResult opened = eventStore_.Open(path.toStdString());
    if (opened.Outcome == StoreOpenOutcome::SetAside) {
        WarnEventHistory(QString("The event history was damaged. It was set aside as\n%1\nand a "
                                 "new one begun:\n%2")
                             .arg(ToQString(opened.SetAsidePath), path));
    } else if (opened.Outcome == StoreOpenOutcome::Waiting) {
        const std::string text = LanguageText(
            languageFile_, state_.LanguageIndex, "EventHistory->OpenLater",
            "The event history cannot be opened now: %1. Events are kept in memory, and it is "
            "tried again.");
        WarnEventHistory(ToQString(text).arg(ToQString(opened.Error)));
    } else if (!opened.Recording()) {
        WarnEventHistory(QString("Events are not recorded:\n%1").arg(ToQString(opened.Error)));
    }
    if (opened.Recording()) {
        session_.SetEventStore(&eventStore_);
        session_.RecordEvent(ProgramEvent(EventKind::ProgramStart, CurrentEventTime()));
    }
}

void TVX30_Main::EventStoreReported(const AppendResult& result) {
    if (!result.SetAsidePath.empty()) {
        WarnEventHistory(QString("The event history was damaged. It was set aside as\n%1\nand a "
                                 "new one begun:\n%2")
                             .arg(ToQString(result.SetAsidePath), ToQString(eventStore_.Path())));
    } else if (result.Outcome == AppendOutcome::Queued) {
        WarnEventHistory(QString("The event history cannot be written:\n%1\n\nEvents are kept "
                                 "until there is room again.")
                             .arg(ToQString(result.Error)));
    } else if (result.Outcome == AppendOutcome::Lost) {
        WarnEventHistory(QString("Events were lost:\n%1").arg(ToQString(result.Error)));
    }
}

void TVX30_Main::WarnEventHistory(const QString& text) {
    // Shown once the handler that found it has returned: the box waits for
    // the user, and the link must not wait with it.
    QTimer::singleShot(0, this, [this, text] { QMessageBox::warning(this, windowTitle(), text); });
}

} // namespace vx30
