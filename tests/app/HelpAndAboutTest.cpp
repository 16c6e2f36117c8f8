#include "ModalHelper.h"
#include "ProgramFolder.h"
#include "Screenshots.h"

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
    EXPECT_EQ(about.Label4->text(), "WebSide : Tervane home page");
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

// The maker's address is shown as what it is; its file name shows nowhere,
// in the built-in texts or in any language of the delivered file.
TEST(About, TheMakersAddressReadsAsAnAddressInEveryLanguage) {
    for (const char* language : {"0", "1", "2"}) {
        SCOPED_TRACE(language);
        ProgramFolder folder;
        folder.WriteSettings(language);
        folder.CopyDeliveredLanguageFile();
        TVX30_Main& main = folder.Start().Main();
        TAboutVX30Remote program(main.Context());
        TAboutTervaneCompany maker(main.Context());
        program.show();
        maker.show();
        const QString shown[] = {program.Label4->text(), program.Label4->toolTip(),
                                 program.Image1->toolTip(), maker.Image1->toolTip()};
        for (const QString& text : shown) {
            EXPECT_TRUE(text.contains("Tervane")) << text.toStdString();
            EXPECT_FALSE(text.contains(".html")) << text.toStdString();
            EXPECT_FALSE(text.contains('/')) << text.toStdString();
        }
    }
}

TEST(AboutMaker, BannerOpensTheShippedPageAndThePhotoIsDrawn) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    TAboutTervaneCompany about(main.Context());
    about.show();
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    ASSERT_EQ(folder.opened.size(), 1u);
    EXPECT_EQ(folder.opened[0], QUrl::fromLocalFile(folder.File(MakerWebAddress)));
    EXPECT_TRUE(QFile::exists(QDir(VX30_SOURCE_DIR "/resources").filePath(MakerWebAddress)));

    // The photograph fills its place: no blank corner of window white.
    const QImage photo = about.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(photo.size(), QSize(200, 134));
    EXPECT_EQ(about.Image2->geometry(), QRect(568, 59, 200, 134));
    int white = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            white += (photo.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        }
    }
    EXPECT_LT(white, 200 * 134 / 20);
    SaveForEyes(&about, "about-maker.png");
}

TEST(AboutProgram, ScreenshotWithTheDeliveredTexts) {
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    TVX30_Main& main = folder.Start().Main();
    TAboutVX30Remote about(main.Context());
    about.show();
    EXPECT_EQ(about.Label4->text(), "Website : Tervane home page");
    SaveForEyes(&about, "about-program.png");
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
