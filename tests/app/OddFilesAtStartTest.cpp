// The settings and language files beside the program are read when it
// starts: a FIFO or a link to a device in their place must neither stall the
// start nor be replaced; the program starts on its built-in texts.

#include "ProgramFolder.h"

#include "app/MainWindow.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30::apptest {
namespace {

mode_t KindOf(const QString& path) {
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

TEST(OddFilesAtStart, AFifoOrADeviceInPlaceOfTheSettingsOrLanguageFileIsLeftAlone) {
    const struct {
        const char* Settings; // "fifo" or a link target
        const char* Language;
    } cases[] = {
        {"fifo", "/dev/zero"},
        {"/dev/zero", "fifo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Settings);
        ProgramFolder folder;
        const QString settings = folder.File("VX-30 Setting.ini");
        const QString language = folder.File("VX-30 Language.ini");
        for (const auto& [path, what] : {std::pair{settings, c.Settings}, {language, c.Language}}) {
            const QByteArray name = path.toLocal8Bit();
            if (std::string(what) == "fifo") {
                ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            } else {
                ASSERT_EQ(::symlink(what, name.constData()), 0);
            }
        }
        const mode_t settingsKind = KindOf(settings);
        const mode_t languageKind = KindOf(language);

        TVX30_Main& main = folder.Start().Main();
        EXPECT_EQ(main.State().LanguageIndex, 0);
        EXPECT_EQ(main.windowTitle(), "VX-30 Remote Control Application");
        EXPECT_EQ(main.Exit->text(), "Exit");
        folder.Stop();
        EXPECT_EQ(KindOf(settings), settingsKind);
        EXPECT_EQ(KindOf(language), languageKind);
    }
}

} // namespace
} // namespace vx30::apptest
