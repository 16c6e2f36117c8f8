#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace vx30 {

class ReportTexts;

// What the service report asks before it is made: the notes for its Notes
// box and how many days of events it lists. OK accepts; Cancel and the
// close box make no report.
class TServiceReportForm : public QDialog {
    Q_OBJECT
public:
    TServiceReportForm(const ReportTexts& texts, int days, QWidget* parent = nullptr);

    QString NotesText() const;
    int DaysValue() const;

    void But_OKClick();
    void But_CancelClick();

    QLabel* NotesLabel;
    QPlainTextEdit* Notes;
    QLabel* DaysLabel;
    QSpinBox* Days;
    QPushButton* But_Cancel;
    QPushButton* But_OK;
};

} // namespace vx30
