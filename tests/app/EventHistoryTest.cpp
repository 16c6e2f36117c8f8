// The event history beside the Record folder: opened when the program
// starts, with program start and stop recorded; a damaged one set aside
// with a warning, one of a newer program left alone with a warning.

#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/MainWindow.h"
#include "events/EventStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>

namespace vx30::apptest {
namespace {

struct Warning {
    QString MainTitle; // of the main window, which the box takes
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Starts the program in folder and takes the warning box it shows, if any
// comes within limit.
Warning StartAndTakeWarning(ProgramFolder& folder, int limit) {
    Warning warning;
    WhenModalShows(
        [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                warning.Title = box->windowTitle();
                warning.Text = box->text();
                warning.Icon = box->icon();
                const QString shots = qEnvironmentVariable("VX30_SCREENSHOTS");
                if (!shots.isEmpty()) {
                    box->grab().save(shots + "/event-history-warning.png");
                }
            }
            modal->close();
        },
        limit);
    warning.MainTitle = folder.Start().Main().windowTitle();
    QElapsedTimer waited;
    waited.start();
    while (warning.Text.isEmpty() && waited.elapsed() < limit) {
        QTest::qWait(10);
    }
    return warning;
}

std::vector<Event> Recorded(const QString& path) {
    EventStore store;
    EXPECT_TRUE(store.Open(path.toStdString()).Recording());
    EventQuery query;
    query.NewestFirst = false;
    std::vector<Event> events;
    EXPECT_TRUE(store.Query(query, events).Ok);
    return events;
}

TEST(EventHistory, ProgramStartAndStopAreRecordedBesideTheRecordFolder) {
    ProgramFolder folder;
    const Warning warning = StartAndTakeWarning(folder, 500);
    EXPECT_TRUE(warning.Text.isEmpty()) << warning.Text.toStdString();
    folder.Stop();
    ASSERT_TRUE(folder.Exists(EventStoreFileName));
    ASSERT_TRUE(QDir(folder.File("Record")).exists());
    const std::vector<Event> events = Recorded(folder.File(EventStoreFileName));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Kind, EventKind::ProgramStart);
    EXPECT_EQ(events[1].Kind, EventKind::ProgramStop);
}

TEST(EventHistory, ADamagedStoreIsSetAsideWithAWarningAndANewOneBegun) {
    ProgramFolder folder;
    const std::string garbage(5000, '\x42');
    folder.Write(EventStoreFileName, garbage);
    const Warning warning = StartAndTakeWarning(folder, 5000);
    ASSERT_FALSE(warning.Text.isEmpty());
    EXPECT_EQ(warning.Icon, QMessageBox::Warning);
    EXPECT_EQ(warning.Title, warning.MainTitle);
    folder.Stop();

    // The set-aside file holds what the damaged one held; both names are in
    // the warning.
    const QStringList aside =
        QDir(folder.Path()).entryList({QString(EventStoreFileName) + ".damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(folder.Read(aside[0]), garbage);
    EXPECT_TRUE(warning.Text.contains(folder.File(aside[0]))) << warning.Text.toStdString();
    EXPECT_TRUE(warning.Text.contains(folder.File(EventStoreFileName)))
        << warning.Text.toStdString();
    EXPECT_FALSE(Recorded(folder.File(EventStoreFileName)).empty());
}

TEST(EventHistory, AStoreOfANewerProgramIsLeftAloneWithAWarning) {
    ProgramFolder folder;
    const QString path = folder.File(EventStoreFileName);
    {
        EventStore store;
        ASSERT_TRUE(store.Open(path.toStdString()).Recording());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toLocal8Bit().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = folder.Read(EventStoreFileName);

    const Warning warning = StartAndTakeWarning(folder, 5000);
    EXPECT_TRUE(warning.Text.startsWith("Events are not recorded")) << warning.Text.toStdString();
    EXPECT_TRUE(warning.Text.contains("was written by a newer VX-30 Remote (schema 2; this one "
                                      "knows 1)"))
        << warning.Text.toStdString();
    folder.Stop();
    EXPECT_EQ(folder.Read(EventStoreFileName), before);
}

} // namespace
} // namespace vx30::apptest
