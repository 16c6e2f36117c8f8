#pragma once

#include "app/WindowContext.h"
#include "events/EventStore.h"
#include "session/EventLogRows.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vx30 {

// Asks the user where to export; an empty path means cancelled.
using EventLogFileChooser = std::function<QString(QWidget* parent, const QString& title)>;

// At most this many events fill the table, the newest; the export takes
// every event the filter lets through.
constexpr int EventLogShownLimit = 5000;

// The Event Log window: the event history newest first, filtered by kind
// and by days, exported to CSV (page by page, with a progress bar and
// Cancel, so that a history of a million events neither freezes the
// program nor fills its memory). Created for one showing from the System
// menu; what it shows comes from EventLogRows in the program's language.
class TEventLog : public QDialog {
    Q_OBJECT
public:
    TEventLog(const WindowContext& context, EventStore& store, QWidget* parent = nullptr);

    void SetFileChooser(EventLogFileChooser chooser) { chooseFile_ = std::move(chooser); }

    void FormShow();
    // Reads the store again with the filter as it stands.
    void RefreshButtonClick();
    void ExportButtonClick();
    void QuitButtomClick();

    // The filter the controls stand for.
    EventLogFilter Filter() const;

    QLabel* KindLabel;
    QComboBox* KindFilter;
    QCheckBox* DateFilter;
    QDateEdit* FromDate;
    QLabel* ToLabel;
    QDateEdit* ToDate;
    QPushButton* RefreshButton;
    QTableWidget* EventTable;
    QLabel* CountLabel;
    QPushButton* ExportButton;
    QPushButton* QuitButtom;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildFilterRow();
    void BuildTableAndButtons();
    void ConnectControls();
    void ShowRows();
    // The rows of the filter, up to limit (0: all); false with the reason
    // in error when the store could not be read.
    bool ReadRows(int64_t limit, std::vector<EventLogRow>& rows, QString& error);
    // The text of key in the program's language, english when it has none.
    QString Text(const char* key, const char* english) const;

    const WindowContext& context_;
    EventStore& store_;
    EventLogFileChooser chooseFile_;
};

} // namespace vx30
