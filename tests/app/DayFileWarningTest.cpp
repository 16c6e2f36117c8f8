// Today's day file is there but cannot be read: the program says so, records
// nothing onto it and leaves it as it is, while the link goes on. The program
// runs on the system clock against vx30-sim, whose bar code names the file.

#include "ModalHelper.h"
#include "ProgramFolder.h"
#include "support/SimProcess.h"

#include "app/MainWindow.h"
#include "app/SerialSettingWindow.h"
#include "history/DayFileName.h"
#include "link/LinkStates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30::apptest {
namespace {

bool WaitFor(const std::function<bool()>& done, int limitMilliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMilliseconds) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// What lstat says of a path, to tell that it was left as it was.
struct Entry {
    mode_t Mode = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    time_t Modified = 0;
    bool operator==(const Entry& other) const {
        return Mode == other.Mode && Inode == other.Inode && Size == other.Size &&
               Modified == other.Modified;
    }
};

Entry EntryOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_mode, info.st_ino, info.st_size, info.st_mtime};
}

struct DayFileCase {
    const char* What;
    std::function<void(const std::string&)> Make;
    const char* Reason; // in the warning; nullptr: no warning
    bool Root;          // the case holds for root too
};

void PrintTo(const DayFileCase& c, std::ostream* out) {
    *out << c.What;
}

class DayFileWarning : public ::testing::TestWithParam<DayFileCase> {};

TEST_P(DayFileWarning, AnUnreadableDayFileIsReportedAndLeftAsItIs) {
    const DayFileCase& c = GetParam();
    if (!c.Root && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    ProgramFolder folder;
    ASSERT_TRUE(QDir(folder.Path()).mkpath("Record"));
    const std::string path =
        DayFilePath(folder.Path().toStdString(), SystemClock().Now(), "VX3024060017");
    c.Make(path);
    const Entry before = EntryOf(path);

    ProgramWindows& windows = folder.Start(true);
    TVX30_Main& main = windows.Main();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModalShows(
        [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                const QString shots = qEnvironmentVariable("VX30_SCREENSHOTS");
                if (!shots.isEmpty()) {
                    box->grab().save(shots + "/day-file-warning.png");
                }
            }
            modal->close();
        },
        c.Reason != nullptr ? 8000 : 2500);
    windows.SerialSetting().SelectPortName(QString::fromStdString(device));
    windows.SerialSetting().ConnectButtom->click();
    ASSERT_TRUE(
        WaitFor([&] { return main.State().CommunicationState == LinkState::Polling; }, 5000));
    WaitFor([&] { return !title.isEmpty(); }, c.Reason != nullptr ? 5000 : 1500);

    if (c.Reason == nullptr) {
        EXPECT_TRUE(title.isEmpty()) << text.toStdString();
        EXPECT_TRUE(main.State().RecordArmed);
        return;
    }
    EXPECT_EQ(title, main.windowTitle());
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
    EXPECT_TRUE(text.contains(c.Reason)) << text.toStdString();
    EXPECT_TRUE(text.contains("left as it is")) << text.toStdString();
    EXPECT_FALSE(main.State().RecordArmed);
    QTest::qWait(1500); // a second of polling: the link goes on, nothing is recorded
    EXPECT_EQ(main.State().CommunicationState, LinkState::Polling);
    EXPECT_FALSE(main.State().RecordArmed);

    windows.SerialSetting().ConnectButtom->click(); // disconnect
    EXPECT_EQ(main.State().CommunicationState, LinkState::Closed);
    folder.Stop();
    EXPECT_EQ(EntryOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DayFileWarning,
    ::testing::Values(
        DayFileCase{"Folder",
                    [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
                    "not a regular file (a folder)", true},
        DayFileCase{"Fifo",
                    [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                    "not a regular file (a FIFO)", true},
        DayFileCase{"NoReadPermission",
                    [](const std::string& path) {
                        const std::string day(1123200, '\1');
                        FILE* file = std::fopen(path.c_str(), "wb");
                        ASSERT_NE(file, nullptr);
                        std::fwrite(day.data(), 1, day.size(), file);
                        std::fclose(file);
                        ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
                    },
                    "Permission denied", false},
        DayFileCase{"NoDayFileYetGivesNoWarning", [](const std::string&) {}, nullptr, true}),
    [](const ::testing::TestParamInfo<DayFileCase>& param) { return param.param.What; });

} // namespace
} // namespace vx30::apptest
