#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vx30 {

class IniFile;

// The Language Select dialog. OK accepts the marked language; Cancel and
// the close box change nothing.
class TLanguage_Select : public QDialog {
    Q_OBJECT
public:
    // The current language is marked; the dialog's texts are read in it.
    TLanguage_Select(uint8_t LanguageIndex, const IniFile& LanguageFile, QWidget* parent = nullptr);

    // The marked language, or -1 when none is marked (a language without a
    // button of its own is in use).
    int MarkedIndex() const;

    void But_OKClick();
    void But_CancelClick();

    QGroupBox* RadioGroup1;
    QRadioButton* Items[3];
    QPushButton* But_Cancel;
    QPushButton* But_OK;

private:
    QButtonGroup* choice_;
};

} // namespace vx30
