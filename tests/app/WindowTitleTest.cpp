// Window titles are the program's own texts, exactly: nothing is added to
// them on the way to the window system.

#include "ProgramFolder.h"

#include "app/AboutMakerWindow.h"
#include "app/AboutProgramWindow.h"
#include "app/DisplayUnitSettingWindow.h"
#include "app/LanguageSelectDialog.h"
#include "app/MainWindow.h"
#include "app/ProgramApplication.h"
#include "app/SerialSettingWindow.h"
#include "app/SplashWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace vx30::apptest {
namespace {

// The window system appends the application's display name to every title
// once one has been set; unset, the display name is only ever the
// application's name. So a display name that follows a change of the name
// was never set.
TEST(WindowTitles, TheApplicationSetsNoDisplayName) {
    ASSERT_NE(qobject_cast<ProgramApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QCoreApplication::applicationName(), ProgramName);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), ProgramName);
    QCoreApplication::setApplicationName("name probe");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "name probe");
    QCoreApplication::setApplicationName(ProgramName);
}

TEST(WindowTitles, EachWindowIsTitledExactlyWithItsText) {
    ProgramFolder folder;
    ProgramWindows& windows = folder.Start();
    TVX30_Main& main = windows.Main();
    TAboutVX30Remote aboutProgram(main.Context());
    TAboutTervaneCompany aboutMaker(main.Context());
    TLanguage_Select language(0, main.LanguageFile());

    struct Case {
        QWidget* window;
        const char* title;
    };
    const Case cases[] = {
        {&main, "VX-30 Remote Control Application"},
        {&windows.Splash(), "VX-30 Remote"},
        {&windows.SerialSetting(), "RS-232 Setting"},
        {&windows.DisplayUnitSetting(), "Display and Unit Setting"},
        {&language, "Language Select"},
        {&aboutProgram, "About VX-30 Remote Display"},
        {&aboutMaker, "About Tervane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.window->show(); // some windows take their title when shown
        EXPECT_EQ(c.window->windowTitle(), c.title);
        ASSERT_NE(c.window->windowHandle(), nullptr);
        EXPECT_EQ(c.window->windowHandle()->title(), c.title);
        c.window->hide();
    }
}

} // namespace
} // namespace vx30::apptest
