#include "app/EventLogWindow.h"

#include "app/PixelFont.h"
#include "app/QtText.h"
#include "draw/ImageLists.h"
#include "events/EventKind.h"
#include "session/EventLogExport.h"
#include "views/LanguageTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>

namespace vx30 {

namespace {

constexpr int ClientWidth = 1100;
constexpr int ClientHeight = 600;
constexpr int ColumnCount = 5;

QString DefaultFileChooser(QWidget* parent, const QString& title) {
    return QFileDialog::getSaveFileName(parent, title, "vx30-events.csv", "CSV (*.csv)");
}

LocalDay DayOf(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

} // namespace

TEventLog::TEventLog(const WindowContext& context, EventStore& store, QWidget* parent)
    : QDialog(parent), context_(context), store_(store), chooseFile_(DefaultFileChooser) {
    setObjectName("EventLog");
    setWindowTitle("Event Log");
    setFixedSize(ClientWidth, ClientHeight);
    setFont(PixelFont("Tahoma", 14));
    BuildControls();
}

void TEventLog::BuildControls() {
    BuildFilterRow();
    BuildTableAndButtons();
    ConnectControls();
}

void TEventLog::BuildFilterRow() {
    KindLabel = new QLabel("Kind", this);
    KindLabel->setObjectName("KindLabel");
    KindLabel->move(16, 20);
    KindFilter = new QComboBox(this);
    KindFilter->setObjectName("KindFilter");
    KindFilter->setGeometry(70, 14, 200, 27);

    DateFilter = new QCheckBox("Dates from", this);
    DateFilter->setObjectName("DateFilter");
    DateFilter->setGeometry(300, 14, 120, 27);
    const QDate today = QDate::currentDate();
    FromDate = new QDateEdit(today.addDays(-7), this);
    FromDate->setObjectName("FromDate");
    FromDate->setGeometry(424, 14, 130, 27);
    ToLabel = new QLabel("to", this);
    ToLabel->setObjectName("ToLabel");
    ToLabel->move(564, 20);
    ToDate = new QDateEdit(today, this);
    ToDate->setObjectName("ToDate");
    ToDate->setGeometry(594, 14, 130, 27);
    for (QDateEdit* edit : {FromDate, ToDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat("yyyy-MM-dd");
        edit->setEnabled(false);
    }

    RefreshButton = new QPushButton("Refresh", this);
    RefreshButton->setObjectName("RefreshButton");
    RefreshButton->setGeometry(ClientWidth - 136, 12, 120, 31);
}

void TEventLog::BuildTableAndButtons() {
    EventTable = new QTableWidget(0, ColumnCount, this);
    EventTable->setObjectName("EventTable");
    EventTable->setGeometry(16, 54, ClientWidth - 32, 430);
    EventTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EventTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    EventTable->setWordWrap(false);
    EventTable->verticalHeader()->setVisible(false);
    EventTable->horizontalHeader()->setStretchLastSection(true);
    const int widths[ColumnCount - 1] = {236, 140, 126, 330};
    for (int column = 0; column < ColumnCount - 1; ++column) {
        EventTable->setColumnWidth(column, widths[column]);
    }

    CountLabel = new QLabel(this);
    CountLabel->setObjectName("CountLabel");
    CountLabel->move(16, 494);
    ExportButton = new QPushButton("Export CSV...", this);
    ExportButton->setObjectName("ExportButton");
    ExportButton->setGeometry(16, 524, 160, 36);

    QuitButtom = new QPushButton(this);
    QuitButtom->setObjectName("QuitButtom");
    QuitButtom->setGeometry(ClientWidth - 92, ClientHeight - 92, 76, 76);
    QuitButtom->setIcon(QPixmap::fromImage(ImageList64x64()[Image64::Home]));
    QuitButtom->setIconSize(QSize(64, 64));
    QuitButtom->setToolTip("Return Home");
}

void TEventLog::ConnectControls() {
    connect(KindFilter, qOverload<int>(&QComboBox::activated), this,
            &TEventLog::RefreshButtonClick);
    connect(DateFilter, &QCheckBox::toggled, this, [this](bool on) {
        FromDate->setEnabled(on);
        ToDate->setEnabled(on);
        RefreshButtonClick();
    });
    connect(FromDate, &QDateEdit::dateChanged, this, &TEventLog::RefreshButtonClick);
    connect(ToDate, &QDateEdit::dateChanged, this, &TEventLog::RefreshButtonClick);
    connect(RefreshButton, &QPushButton::clicked, this, &TEventLog::RefreshButtonClick);
    connect(ExportButton, &QPushButton::clicked, this, &TEventLog::ExportButtonClick);
    connect(QuitButtom, &QPushButton::clicked, this, &TEventLog::QuitButtomClick);
}

void TEventLog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TEventLog::FormShow() {
    const std::string content = context_.LanguageFile.ReadContentOrEmpty();
    const uint8_t language = context_.LanguageIndex();
    auto text = [&](const char* key, const char* builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, language, key, builtInDefault));
    };
    setWindowTitle(text("EventLog->Caption", "Event Log"));
    SetLabelText(KindLabel, text("EventLog->KindLabel", "Kind"));
    DateFilter->setText(text("EventLog->DateFilter", "Dates from"));
    SetLabelText(ToLabel, text("EventLog->ToLabel", "to"));
    RefreshButton->setText(text("EventLog->RefreshButton", "Refresh"));
    ExportButton->setText(text("EventLog->ExportButton", "Export CSV..."));
    EventTable->setHorizontalHeaderLabels({
        text("EventLog->Column1", "Time"),
        text("EventLog->Column2", "Kind"),
        text("EventLog->Column3", "Bar Code"),
        text("EventLog->Column4", "SPN / FMI"),
        text("EventLog->Column5", "Details"),
    });

    // The kind names follow the language; the choice stays.
    const int chosen = KindFilter->currentIndex();
    KindFilter->clear();
    KindFilter->addItem(text("EventLog->AllKinds", "All Kinds"), -1);
    for (const EventKind kind : AllEventKinds()) {
        KindFilter->addItem(ToQString(EventKindText(kind, language)), static_cast<int>(kind));
    }
    KindFilter->setCurrentIndex(chosen < 0 ? 0 : chosen);
    ShowRows();
}

EventLogFilter TEventLog::Filter() const {
    EventLogFilter filter;
    const int kind = KindFilter->currentData().toInt();
    if (kind > 0) {
        filter.Kind = EventKindFromNumber(kind);
    }
    if (DateFilter->isChecked()) {
        filter.From = DayOf(FromDate->date());
        filter.To = DayOf(ToDate->date());
    }
    return filter;
}

bool TEventLog::ReadRows(int64_t limit, std::vector<EventLogRow>& rows, QString& error) {
    rows.clear();
    if (!store_.Recording()) {
        error = "The event history is not open.";
        return false;
    }
    EventQuery query = EventLogQuery(Filter());
    query.Limit = limit;
    std::vector<Event> events;
    const StoreStatus status = store_.Query(query, events);
    if (!status.SetAsidePath.empty()) {
        // Told once this handler has returned, as the main window does: the
        // read may come from showing the window.
        const QString text = QString("The event history was damaged. It was set aside as\n%1\n"
                                     "and a new one begun:\n%2")
                                 .arg(ToQString(status.SetAsidePath), ToQString(store_.Path()));
        QTimer::singleShot(0, this,
                           [this, text] { QMessageBox::warning(this, windowTitle(), text); });
    }
    if (!status.Ok) {
        error = ToQString(status.Error);
        return false;
    }
    const ProgramState& state = context_.State();
    rows.reserve(events.size());
    for (const Event& event : events) {
        rows.push_back(EventLogRowOf(event, state.ItemTexts, state.LanguageIndex));
    }
    return true;
}

void TEventLog::ShowRows() {
    std::vector<EventLogRow> rows;
    QString error;
    // One more than is shown tells whether there were more.
    const bool read = ReadRows(EventLogShownLimit + 1, rows, error);
    const bool cut = rows.size() > static_cast<size_t>(EventLogShownLimit);
    if (cut) {
        rows.resize(EventLogShownLimit);
    }
    EventTable->setRowCount(0);
    EventTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const EventLogRow& row = rows[static_cast<size_t>(r)];
        const std::string cells[ColumnCount] = {row.ShownTime, row.Kind, row.BarCode,
                                                EventCodeText(row), row.Details};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(ToQString(cells[column]));
            item->setToolTip(item->text());
            EventTable->setItem(r, column, item);
        }
    }
    const uint8_t language = context_.LanguageIndex();
    if (!read) {
        CountLabel->setText(error);
    } else if (cut) {
        CountLabel->setText(
            QString::fromUtf8(
                TextForLanguage(language,
                                "The newest %1 events are shown; Export CSV writes them all.",
                                "顯示最新的 %1 筆事件；匯出 CSV 寫出全部。",
                                "显示最新的 %1 条事件；导出 CSV 写出全部。"))
                .arg(EventLogShownLimit));
    } else {
        CountLabel->setText(
            QString::fromUtf8(TextForLanguage(language, "%1 events", "%1 筆事件", "%1 条事件"))
                .arg(rows.size()));
    }
    CountLabel->adjustSize();
}

void TEventLog::RefreshButtonClick() {
    ShowRows();
}

QString TEventLog::Text(const char* key, const char* english) const {
    return QString::fromStdString(LanguageTextIn(context_.LanguageFile.ReadContentOrEmpty(),
                                                 context_.LanguageIndex(), key, english));
}

void TEventLog::ExportButtonClick() {
    const QString path = chooseFile_(this, ExportButton->text());
    if (path.isEmpty()) {
        return;
    }
    const EventQuery query = EventLogQuery(Filter());
    const auto damaged = [this](const std::string& setAside) {
        return QString("The event history was damaged. It was set aside as\n%1\n"
                       "and a new one begun:\n%2")
            .arg(ToQString(setAside), ToQString(store_.Path()));
    };
    const auto readFailed = [this](const QString& why) {
        QMessageBox::warning(this, windowTitle(),
                             QString("The events could not be read:\n%1").arg(why));
    };
    if (!store_.Recording()) {
        readFailed("The event history is not open.");
        return;
    }
    int64_t total = 0;
    const StoreStatus counted = store_.CountEvents(query, total);
    if (!counted.SetAsidePath.empty() || !counted.Ok) {
        readFailed(counted.SetAsidePath.empty() ? ToQString(counted.Error)
                                                : damaged(counted.SetAsidePath));
        return;
    }

    // Window-modal: setValue lets the program's timers and painting go on
    // between pages, while the Event Log itself waits for the export. One
    // page goes by too fast to be worth a window.
    std::unique_ptr<QProgressDialog> progress;
    if (total > EventLogExportPageSize) {
        progress = std::make_unique<QProgressDialog>(this);
        progress->setWindowTitle(windowTitle());
        progress->setLabelText(Text("EventLog->ExportProgress", "Writing the events to CSV..."));
        progress->setWindowModality(Qt::WindowModal);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setRange(0, static_cast<int>(std::min<int64_t>(total, INT_MAX)));
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    const ProgramState& state = context_.State();
    const EventLogExportResult result = ExportEventLogCsv(
        store_, query, state.ItemTexts, state.LanguageIndex, path.toStdString(),
        [&progress](int64_t written) {
            if (progress == nullptr) {
                return true;
            }
            // Events appended since the count are newer and not taken; the
            // bar never runs past its end all the same.
            progress->setValue(static_cast<int>(std::min<int64_t>(written, progress->maximum())));
            return !progress->wasCanceled();
        });
    progress.reset();
    if (result.Cancelled) {
        return;
    }
    if (!result.SetAsidePath.empty()) {
        readFailed(damaged(result.SetAsidePath));
        return;
    }
    if (!result.ReadError.empty()) {
        readFailed(ToQString(result.ReadError));
        return;
    }
    if (!result.Ok) {
        QMessageBox::warning(this, windowTitle(),
                             QString("The events could not be written to\n%1:\n%2")
                                 .arg(path, ToQString(result.WriteError)));
        return;
    }
    QMessageBox::information(this, windowTitle(),
                             QString("%1 events written to\n%2").arg(result.Written).arg(path));
}

void TEventLog::QuitButtomClick() {
    close();
}

} // namespace vx30
