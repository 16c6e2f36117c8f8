// Qt's own texts follow the program's language: the buttons of a message
// box, the labels of a file dialog and the calendar's names are Chinese
// under Chinese and English under English, and follow a change of language.

#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/MainWindow.h"
#include "app/QtLanguage.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

QString CancelButtonText() {
    QMessageBox box(QMessageBox::Warning, "t", "m", QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

// The "Look in:" label of Qt's own file dialog (the one the program gets on
// a desktop without a native one, and always here).
QString LookInLabelText() {
    QFileDialog dialog(nullptr, "t");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* label = dialog.findChild<QLabel*>("lookInLabel");
    return label != nullptr ? label->text() : QString("(no label)");
}

struct LanguageCase {
    const char* name;
    const char* language;
    const char* cancel;
    const char* lookIn;
};

class QtTexts : public ::testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override { ApplyQtLanguage(0, QString()); }
};

TEST_P(QtTexts, FollowTheProgramsLanguageFromTheStart) {
    const LanguageCase& c = GetParam();
    ProgramFolder folder;
    folder.WriteSettings(c.language);
    folder.CopyDeliveredLanguageFile();
    folder.Start();
    EXPECT_EQ(CancelButtonText(), QString::fromUtf8(c.cancel));
    EXPECT_EQ(LookInLabelText(), QString::fromUtf8(c.lookIn));
    // The calendar's names: CLDR writes January "1月" or "一月".
    const QString january = QLocale().standaloneMonthName(1, QLocale::LongFormat);
    EXPECT_TRUE(january.endsWith(QString::fromUtf8("月"))) << january.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTexts,
                         ::testing::Values(LanguageCase{"Traditional", "1", "取消", "尋找於："},
                                           LanguageCase{"Simplified", "2", "取消", "查找范围："}),
                         [](const ::testing::TestParamInfo<LanguageCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(QtTextsInEnglish, StayQtsOwn) {
    ProgramFolder folder;
    folder.WriteSettings("0");
    folder.CopyDeliveredLanguageFile();
    folder.Start();
    EXPECT_EQ(CancelButtonText(), "Cancel");
    EXPECT_EQ(LookInLabelText(), "Look in:");
    EXPECT_EQ(QLocale().standaloneMonthName(1, QLocale::LongFormat),
              QLocale::system().standaloneMonthName(1, QLocale::LongFormat));
    EXPECT_TRUE(LoadedQtTranslation().isEmpty());
}

TEST(QtTextsAfterAChangeOfLanguage, FollowTheNewOne) {
    ProgramFolder folder;
    folder.WriteSettings("1");
    folder.CopyDeliveredLanguageFile();
    TVX30_Main& main = folder.Start().Main();
    ASSERT_TRUE(LoadedQtTranslation().endsWith("_zh_TW.qm")) << LoadedQtTranslation().toStdString();
    EXPECT_EQ(QLocale().script(), QLocale::TraditionalChineseScript);

    // The Language Select dialog: English marked, OK.
    WhenModalShows([](QWidget* dialog) {
        for (auto* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == "English") {
                button->click();
            }
        }
        for (auto* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->objectName() == "But_OK") {
                button->click();
            }
        }
    });
    main.LanguageSelect1Click();
    ASSERT_EQ(main.Context().LanguageIndex(), 0);
    EXPECT_TRUE(LoadedQtTranslation().isEmpty());
    EXPECT_EQ(CancelButtonText(), "Cancel");
    EXPECT_NE(QLocale().language(), QLocale::Chinese);
    ApplyQtLanguage(0, QString());
}

} // namespace
} // namespace vx30::apptest
