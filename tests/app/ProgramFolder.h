#pragma once

#include "app/ProgramWindows.h"
#include "platform/Clock.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx30::apptest {

// A program folder of its own for one test, with the windows of a program
// started in it. The clock stands still unless the test moves it, and
// documents are recorded instead of opened.
class ProgramFolder {
public:
    ProgramFolder() { EXPECT_TRUE(folder_.isValid()); }

    QString Path() const { return folder_.path(); }
    QString File(const QString& name) const { return folder_.filePath(name); }

    void Write(const QString& name, const std::string& bytes) const {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string Read(const QString& name) const {
        QFile file(File(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return file.readAll().toStdString();
    }

    bool Exists(const QString& name) const { return QFile::exists(File(name)); }

    // The language file the program ships with.
    void CopyDeliveredLanguageFile() const {
        QFile::remove(File("VX-30 Language.ini"));
        ASSERT_TRUE(QFile::copy(VX30_SOURCE_DIR "/resources/lang/VX-30 Language.ini",
                                File("VX-30 Language.ini")));
    }

    void WriteSettings(const std::string& languageSelect) const {
        Write("VX-30 Setting.ini", "[VX-30 Setting]\nLanguage Select=" + languageSelect + "\n");
    }

    // With systemClock the program keeps real time (a link to a live peer
    // needs its time-outs and cycle waits to pass).
    ProgramWindows& Start(bool systemClock = false) {
        ProgramWindowsSetup setup;
        setup.Main.ProgramFolder = Path();
        setup.Main.TimeSource = systemClock ? nullptr : &clock;
        setup.Main.OpenDocument = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        setup.SplashTickMilliseconds = 20;
        windows_ = std::make_unique<ProgramWindows>(std::move(setup));
        return *windows_;
    }

    // The program ends: its windows are destroyed as at the end of a run.
    void Stop() { windows_.reset(); }

    ManualClock clock;
    std::vector<QUrl> opened;

private:
    QTemporaryDir folder_;
    std::unique_ptr<ProgramWindows> windows_;
};

} // namespace vx30::apptest
