#include "app/MainWindow.h"

#include "app/MeterSheet.h"
#include "app/ServiceReportDialog.h"
#include "history/DayFileName.h"
#include "history/RecordFile.h"
#include "platform/FileReplace.h"
#include "report/ReportDayFile.h"
#include "report/ReportPdf.h"
#include "report/ReportStoreEvents.h"
#include "report/ServiceReport.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include <memory>

namespace vx30 {

namespace {

QString Text(const ReportTexts& texts, ReportText text) {
    return QString::fromStdString(texts[text]);
}

// "20240612-VX3024060017-report.pdf": the day and the controller, named
// as the day files are.
QString DefaultReportName(const LocalDateTime& now, const std::string& barcode) {
    const std::string cleaned = DayFileBarcode(barcode);
    return QString::fromStdString(DayText(now) + (cleaned.empty() ? "" : "-" + cleaned) +
                                  "-report.pdf");
}

QString ReportFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

void TVX30_Main::ServiceReport1Click() {
    const ReportTexts texts(languageFile_.ReadContentOrEmpty(), state_.LanguageIndex);
    QString notes;
    {
        TServiceReportForm form(texts, reportDays_, this);
        if (form.exec() != QDialog::Accepted) {
            return;
        }
        notes = form.NotesText();
        reportDays_ = form.DaysValue();
    }
    QFileDialog save(this, Text(texts, ReportText::SaveCaption), ReportFolder(),
                     QStringLiteral("PDF (*.pdf)"));
    save.setObjectName("ServiceReportSave");
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setDefaultSuffix(QStringLiteral("pdf"));
    save.selectFile(DefaultReportName(TimeSource().Now(), state_.Identity.BarcodeNo));
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = save.selectedFiles().constFirst();
    if (WriteServiceReport(path, notes, reportDays_)) {
        openDocument_(QUrl::fromLocalFile(path));
    }
}

bool TVX30_Main::WriteServiceReport(const QString& path, const QString& notes, int days) {
    const std::string content = languageFile_.ReadContentOrEmpty();
    ReportInputs inputs;
    inputs.LanguageContent = content;
    inputs.Now = TimeSource().Now();
    inputs.Notes = notes.toStdString();
    inputs.Days = days;
    // The window's own history, unless a test handed another.
    const StoreReportEvents storeEvents(eventStore_);
    inputs.Events = reportEvents_;
    if (inputs.Events == nullptr && eventStore_.Recording()) {
        inputs.Events = &storeEvents;
    }
    if (TabSheet1->Drawing().SetUp) {
        inputs.MeterPage = ComposeMeterPage(TabSheet1->Drawing());
    }
    // Today's recording while it runs; otherwise the newest day file of the
    // controller, as saved when its link ended.
    auto stored = std::make_unique<CurveRecord>();
    if (state_.RecordArmed) {
        inputs.Day = state_.LiveRecord.get();
        inputs.DayDate = inputs.Now;
    } else if (const std::optional<FoundDayFile> found =
                   FindLatestDayFile({RecordFolderPath(programFolder_.toStdString())},
                                     state_.Identity.BarcodeNo, inputs.Now)) {
        const RecordFileLoad load = LoadRecordFile(found->Path, *stored);
        if (load == RecordFileLoad::Whole || load == RecordFileLoad::Short) {
            inputs.Day = stored.get();
            inputs.DayDate = found->Date;
        }
    }

    std::string error;
    const QByteArray pdf = ServiceReportPdf(BuildServiceReport(state_, inputs), error);
    if (!pdf.isEmpty()) {
        const FileReplaceResult written =
            ReplaceFile(path.toStdString(), pdf.constData(), static_cast<size_t>(pdf.size()));
        error = written.Error;
    }
    if (!error.empty()) {
        const ReportTexts texts(content, state_.LanguageIndex);
        QMessageBox::warning(this, windowTitle(),
                             Text(texts, ReportText::SaveFailed) + "\n" + path + ": " +
                                 QString::fromStdString(error));
        return false;
    }
    return true;
}

} // namespace vx30
