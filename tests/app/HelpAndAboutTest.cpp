#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/AboutMakerWindow.h"
#include "app/AboutProgramWindow.h"
#include "app/ClickableImage.h"
#include "app/HelpDocuments.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

QString OpenedFile(const ProgramFolder& folder) {
    if (folder.opened.size() != 1) {
        return QString("<%1 documents opened>").arg(folder.opened.size());
    }
    EXPECT_TRUE(folder.opened[0].isLocalFile());
    return QDir(folder.Path()).relativeFilePath(folder.opened[0].toLocalFile());
}

struct HelpCase {
    const char* settings;
    bool controllerManual;
    const char* expected;
};

void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << "language " << c.settings << (c.controllerManual ? ", controller" : ", display");
}

class HelpMenu : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpMenu, OpensTheManualOfTheLanguage) {
    const HelpCase& c = GetParam();
    ProgramFolder folder;
    folder.WriteSettings(c.settings);
    TVX30_Main& main = folder.Start().Main();
    if (c.controllerManual) {
        main.VX30Context->trigger();
    } else {
        main.VX30RemoteDsiplayHelp->trigger();
    }
    EXPECT_EQ(OpenedFile(folder), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpMenu,
    ::testing::Values(HelpCase{"0", true, "help/controller-manual-en.html"},
                      HelpCase{"0", false, "help/remote-display-manual-en.html"},
                      HelpCase{"1", true, "help/controller-manual-zh-TW.html"},
                      HelpCase{"2", false, "help/remote-display-manual-zh-TW.html"},
                      HelpCase{"3", false, "help/remote-display-manual-en.html"}));

TEST(Help, EveryDocumentShipsBesideTheProgram) {
    const QDir help(VX30_SOURCE_DIR "/resources");
    for (uint8_t language : {0, 1, 2}) {
        for (const char* document : {RemoteDisplayManual(language), ControllerManual(language)}) {
            EXPECT_TRUE(QFile::exists(help.filePath(document))) << document;
        }
    }
    EXPECT_TRUE(QFile::exists(help.filePath(MakerWebAddress)));
}

TEST(Help, ADocumentThatCannotBeOpenedIsIgnored) {
    ProgramFolder folder;
    ProgramWindowsSetup setup;
    setup.Main.ProgramFolder = folder.Path();
    setup.Main.TimeSource = &folder.clock;
    int attempts = 0;
    setup.Main.OpenDocument = [&](const QUrl&) {
        ++attempts;
        return false;
    };
    ProgramWindows windows(std::move(setup));
    windows.Main().VX30Context->trigger();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AboutProgram, EnglishTextsWhileChineseIsChosenWithoutLanguageFile) {
    ProgramFolder folder;
    folder.WriteSettings("2");
    TVX30_Main& main = folder.Start().Main();
    TAboutVX30Remote about(main.Context());
    about.show();
    EXPECT_EQ(about.windowTitle(), "About VX-30 Remote Display");
    EXPECT_EQ(about.Label1->text(), "Module NO : VX-30 Remote Display");
    EXPECT_EQ(about.Label2->text(), "Software Version : 2.00");
    EXPECT_EQ(about.Label3->text(), "Publish : Tervane");
    EXPECT_EQ(about.Label4->text(), QString("WebSide : ") + MakerWebAddress);
    EXPECT_EQ(about.Label5->text(), "CAN Bus Protocol : SAE-J1939");
    EXPECT_EQ(about.size(), QSize(560, 469));
    EXPECT_EQ(about.ConnectButtom->toolTip(), "Return Home");
}

TEST(AboutProgram, LogoAndWebSiteOpenTheMakersPageAndHomeCloses) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    TAboutVX30Remote about(main.Context());
    about.show();
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    QTest::mouseClick(about.Label4, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(folder.opened.size(), 2u);
    for (const QUrl& url : folder.opened) {
        EXPECT_EQ(url, QUrl::fromLocalFile(folder.File(MakerWebAddress)));
    }
    about.ConnectButtom->click();
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutProgram, MenuItemShowsTheWindowModally) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    QString shown;
    WhenModalShows([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    main.AboutVX30->trigger();
    EXPECT_EQ(shown, "AboutVX30Remote");
}

TEST(AboutMaker, CaptionFromTheFileIsAlsoTheLargeText) {
    ProgramFolder folder;
    folder.Write("VX-30 Language.ini", "[0]\nAboutTervaneCompany->Caption=Who we are\n"
                                       "AboutTervaneCompany->Memo2=Second\n");
    TVX30_Main& main = folder.Start().Main();
    TAboutTervaneCompany about(main.Context());
    about.show();
    EXPECT_EQ(about.windowTitle(), "Who we are");
    EXPECT_EQ(about.StaticText1->text(), "Who we are");
    EXPECT_EQ(about.Memo2->toPlainText(), "Second");
    // Missing keys take the built-in descriptions.
    EXPECT_TRUE(about.Memo1->toPlainText().startsWith("Tervane"));

    // Showing again reads again, and does not add lines.
    about.hide();
    folder.Write("VX-30 Language.ini", "[0]\nAboutTervaneCompany->Memo2=Third\n");
    about.show();
    EXPECT_EQ(about.windowTitle(), "About Tervane");
    EXPECT_EQ(about.Memo2->toPlainText(), "Third");
}

TEST(AboutMaker, MenuItemShowsTheWindowModally) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    QString shown;
    WhenModalShows([&](QWidget* modal) {
        shown = modal->objectName();
        if (auto* about = qobject_cast<TAboutTervaneCompany*>(modal)) {
            about->ConnectButtom->click();
        } else {
            modal->close();
        }
    });
    main.AboutTervane->trigger();
    EXPECT_EQ(shown, "AboutTervaneCompany");
}

} // namespace
} // namespace vx30::apptest
