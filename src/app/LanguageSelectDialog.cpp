#include "app/LanguageSelectDialog.h"

#include "app/PixelFont.h"
#include "views/LanguageTexts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx30 {

TLanguage_Select::TLanguage_Select(uint8_t LanguageIndex, const IniFile& LanguageFile,
                                   QWidget* parent)
    : QDialog(parent), choice_(new QButtonGroup(this)) {
    setObjectName("Language_Select");
    setFixedSize(306, 250);
    setFont(PixelFont("Tahoma", 16));
    const QFont large = PixelFont("Tahoma", 19);

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(24, 24, 257, 145);
    RadioGroup1->setFont(large);
    auto* column = new QVBoxLayout(RadioGroup1);
    const char* const names[3] = {"English", "繁體中文", "简体中文"};
    for (int k = 0; k < 3; ++k) {
        Items[k] = new QRadioButton(QString::fromUtf8(names[k]), RadioGroup1);
        choice_->addButton(Items[k], k);
        column->addWidget(Items[k]);
    }
    if (LanguageIndex < 3) {
        Items[LanguageIndex]->setChecked(true);
    }

    But_Cancel = new QPushButton(this);
    But_Cancel->setObjectName("But_Cancel");
    But_Cancel->setGeometry(24, 192, 75, 33);
    But_Cancel->setFont(large);
    But_OK = new QPushButton(this);
    But_OK->setObjectName("But_OK");
    But_OK->setGeometry(206, 192, 75, 33);
    But_OK->setFont(large);
    But_OK->setDefault(true);
    connect(But_OK, &QPushButton::clicked, this, &TLanguage_Select::But_OKClick);
    connect(But_Cancel, &QPushButton::clicked, this, &TLanguage_Select::But_CancelClick);

    const std::string content = LanguageFile.ReadContentOrEmpty();
    auto text = [&](const char* key, const char* builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, LanguageIndex, key, builtInDefault));
    };
    setWindowTitle(text("Language_Select->Caption", "Language Select"));
    RadioGroup1->setTitle(text("Language_Select->RadioGroup1->Caption", "Language Select"));
    But_OK->setText(text("Language_Select->But_OK->Caption", "OK"));
    But_Cancel->setText(text("Language_Select->But_Cancel->Caption", "Cancel"));
}

int TLanguage_Select::MarkedIndex() const {
    return choice_->checkedId();
}

void TLanguage_Select::But_OKClick() {
    accept();
}

void TLanguage_Select::But_CancelClick() {
    reject();
}

} // namespace vx30
