#include "app/ServiceReportDialog.h"

#include "app/PixelFont.h"
#include "report/ReportTexts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace vx30 {

namespace {

constexpr int MostDays = 366;

QString Text(const ReportTexts& texts, ReportText text) {
    return QString::fromStdString(texts[text]);
}

} // namespace

TServiceReportForm::TServiceReportForm(const ReportTexts& texts, int days, QWidget* parent)
    : QDialog(parent) {
    setObjectName("ServiceReportForm");
    setFixedSize(460, 330);
    setFont(PixelFont("Tahoma", 16));
    setWindowTitle(Text(texts, ReportText::DialogCaption));

    NotesLabel = new QLabel(Text(texts, ReportText::DialogNotes), this);
    NotesLabel->setObjectName("NotesLabel");
    NotesLabel->setGeometry(24, 16, 412, 22);
    Notes = new QPlainTextEdit(this);
    Notes->setObjectName("Notes");
    Notes->setGeometry(24, 42, 412, 170);
    Notes->setTabChangesFocus(true);
    NotesLabel->setBuddy(Notes);

    DaysLabel = new QLabel(Text(texts, ReportText::DialogDays), this);
    DaysLabel->setObjectName("DaysLabel");
    DaysLabel->setGeometry(24, 228, 300, 26);
    Days = new QSpinBox(this);
    Days->setObjectName("Days");
    Days->setGeometry(336, 226, 100, 28);
    Days->setRange(1, MostDays);
    Days->setValue(days);
    DaysLabel->setBuddy(Days);

    const QFont large = PixelFont("Tahoma", 19);
    But_Cancel = new QPushButton(this);
    But_Cancel->setObjectName("But_Cancel");
    But_Cancel->setGeometry(24, 276, 100, 33);
    But_Cancel->setFont(large);
    But_Cancel->setText(Text(texts, ReportText::DialogCancel));
    But_OK = new QPushButton(this);
    But_OK->setObjectName("But_OK");
    But_OK->setGeometry(336, 276, 100, 33);
    But_OK->setFont(large);
    But_OK->setText(Text(texts, ReportText::DialogOk));
    But_OK->setDefault(true);
    connect(But_OK, &QPushButton::clicked, this, &TServiceReportForm::But_OKClick);
    connect(But_Cancel, &QPushButton::clicked, this, &TServiceReportForm::But_CancelClick);
}

QString TServiceReportForm::NotesText() const {
    return Notes->toPlainText();
}

int TServiceReportForm::DaysValue() const {
    return Days->value();
}

void TServiceReportForm::But_OKClick() {
    accept();
}

void TServiceReportForm::But_CancelClick() {
    reject();
}

} // namespace vx30
