#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/CurvePage.h"
#include "app/ItemListModel.h"
#include "app/ItemListPage.h"
#include "app/LanguageSelectDialog.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

// Marks a language in the dialog when it comes up and presses a button.
void AnswerLanguageDialog(int mark, bool ok, QString* seenTitle = nullptr,
                          int* seenMarked = nullptr) {
    WhenModalShows([=](QWidget* modal) {
        auto* dialog = qobject_cast<TLanguage_Select*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        if (seenTitle != nullptr) {
            *seenTitle = dialog->windowTitle();
        }
        if (seenMarked != nullptr) {
            *seenMarked = dialog->MarkedIndex();
        }
        if (mark >= 0) {
            dialog->Items[mark]->setChecked(true);
        }
        (ok ? dialog->But_OK : dialog->But_Cancel)->click();
    });
}

class LanguageSelect : public ::testing::Test {
protected:
    void SetUp() override {
        folder.CopyDeliveredLanguageFile();
        main = &folder.Start().Main();
    }

    std::string Settings() const { return folder.Read("VX-30 Setting.ini"); }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
};

TEST_F(LanguageSelect, OkWritesTheChoiceAndAppliesTheTexts) {
    QString title;
    int marked = -2;
    AnswerLanguageDialog(2, true, &title, &marked);
    main->LanguageSelect1Click();

    EXPECT_EQ(title, "Language Select"); // read in the language in use when opened
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(main->State().LanguageIndex, 2);
    EXPECT_NE(Settings().find("Language Select=2"), std::string::npos) << Settings();
    EXPECT_EQ(main->Exit->text(), QString::fromUtf8("退出"));
    EXPECT_EQ(main->FirstPage->tabText(3), QString::fromUtf8("项目列表"));
    // After a change the item list headings come from the language file.
    EXPECT_EQ(main->TabSheet4->Model->headerData(1, Qt::Horizontal).toString(),
              QString::fromUtf8("数值"));
}

TEST_F(LanguageSelect, CurveItemNameAndDemoCaptionFollowTheNewLanguage) {
    const QString englishName = main->TabSheet2->Item_Name_L->text();
    main->EnterDemoMode1->trigger();
    AnswerLanguageDialog(1, true);
    main->LanguageSelect1Click();
    ASSERT_EQ(main->State().LanguageIndex, 1);
    EXPECT_EQ(main->TabSheet2->Item_Name_L->text().toStdString(),
              main->State().ItemTexts.Cells[41][0]);
    EXPECT_NE(main->TabSheet2->Item_Name_L->text(), englishName);
    EXPECT_EQ(main->EnterDemoMode1->text(), QString::fromUtf8("停止展示模式"));
}

TEST_F(LanguageSelect, TheDialogSpeaksTheCurrentLanguage) {
    AnswerLanguageDialog(1, true);
    main->LanguageSelect1Click();
    QString title;
    int marked = -2;
    AnswerLanguageDialog(-1, false, &title, &marked);
    main->LanguageSelect1Click();
    EXPECT_EQ(title, QString::fromUtf8("語言選擇"));
    EXPECT_EQ(marked, 1);
}

TEST_F(LanguageSelect, CancelWritesNothing) {
    const std::string before = Settings();
    const QDateTime written = QFileInfo(folder.File("VX-30 Setting.ini")).lastModified();
    AnswerLanguageDialog(1, false);
    main->LanguageSelect1Click();
    EXPECT_EQ(main->State().LanguageIndex, 0);
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(QFileInfo(folder.File("VX-30 Setting.ini")).lastModified(), written);
    EXPECT_EQ(main->Exit->text(), "Exit");
}

TEST_F(LanguageSelect, ChoosingTheLanguageInUseRereadsNothing) {
    // A file edited behind the program's back shows whether texts were re-read.
    folder.Write("VX-30 Language.ini", "[0]\nExit->Caption=Changed\n");
    const std::string before = Settings();
    AnswerLanguageDialog(0, true);
    main->LanguageSelect1Click();
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(main->Exit->text(), "Exit");
}

TEST(LanguageSelectOutOfRange, OkWithNothingMarkedKeepsTheLanguage) {
    ProgramFolder folder;
    folder.WriteSettings("3");
    TVX30_Main& main = folder.Start().Main();
    int marked = -2;
    AnswerLanguageDialog(-1, true, nullptr, &marked);
    main.LanguageSelect1Click();
    EXPECT_EQ(marked, -1);
    EXPECT_EQ(main.State().LanguageIndex, 3);
    EXPECT_NE(folder.Read("VX-30 Setting.ini").find("Language Select=3"), std::string::npos);
}

} // namespace
} // namespace vx30::apptest
