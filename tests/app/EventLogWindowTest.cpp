// The Event Log window: the events of a store newest first, in the
// program's language, filtered by kind and by days, exported to CSV; the
// System menu opens it on the program's own history.

#include "ModalHelper.h"
#include "ProgramFolder.h"
#include "Screenshots.h"

#include "app/EventLogWindow.h"
#include "app/MainWindow.h"
#include "events/EventStore.h"
#include "events/EventTime.h"
#include "session/EventLogExport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx30::apptest {
namespace {

// An instant at noon UTC of a December day, with the local offset of then.
EventTime December(int day, int hour = 12) {
    EventTime time;
    time.UtcMilliseconds = UtcMillisecondsOf(2026, 12, day, hour, 0, 0);
    time.OffsetMinutes = LocalOffsetMinutes(time.UtcMilliseconds);
    return time;
}

QDate LocalDateOf(const EventTime& time) {
    return QDateTime::fromMSecsSinceEpoch(time.UtcMilliseconds).date();
}

// Four days of one controller's history, oldest first.
std::vector<Event> History() {
    TroubleCodeFields coolant;
    coolant.Spn = 110;
    coolant.Fmi = 0;
    coolant.LampStatus = 0x04;
    coolant.Occurrences = 1;
    coolant.EngineHoursRaw = 1234;
    return {
        ProgramEvent(EventKind::ProgramStart, December(10, 8)),
        LinkUpEvent(December(10, 9), "VX3024060017", "V1.2"),
        TroubleCodeEvent(EventKind::CodeAppeared, December(10), "VX3024060017", coolant),
        LinkDownEvent(December(12), "VX3024060017", "The controller stopped answering."),
        LinkUpEvent(December(14), "VX3024060017", "V1.2"),
        TroubleCodeEvent(EventKind::CodeCleared, December(14, 13), "VX3024060017", coolant),
    };
}

// Runs action on the next message box; a progress window that comes up
// before it is left to go on.
void WhenMessageBoxShows(std::function<void(QMessageBox*)> action) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action = std::move(action)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(box);
        } else if (clock->elapsed() > 120000) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

// The ids of a CSV export's rows, in order.
std::vector<int64_t> CsvIds(const std::string& csv) {
    std::vector<int64_t> ids;
    size_t line = csv.find('\n');
    while (line != std::string::npos && line + 1 < csv.size()) {
        ids.push_back(std::stoll(csv.substr(line + 1, csv.find(',', line) - line - 1)));
        line = csv.find('\n', line + 1);
    }
    return ids;
}

class EventLogWindow : public ::testing::Test {
protected:
    void Start(const char* language = "0") {
        folder.WriteSettings(language);
        folder.CopyDeliveredLanguageFile();
        main = &folder.Start().Main();
        ASSERT_TRUE(store.Open(folder.File("history.sqlite").toStdString()).Recording());
        ASSERT_EQ(store.Append(History()).Outcome, AppendOutcome::Written);
        window = std::make_unique<TEventLog>(main->Context(), store);
        window->show();
    }

    std::vector<QString> Column(int column) const {
        std::vector<QString> texts;
        for (int row = 0; row < window->EventTable->rowCount(); ++row) {
            texts.push_back(window->EventTable->item(row, column)->text());
        }
        return texts;
    }

    void ChooseKind(EventKind kind) {
        const int index = window->KindFilter->findData(static_cast<int>(kind));
        ASSERT_GE(index, 0);
        window->KindFilter->setCurrentIndex(index);
        window->RefreshButtonClick();
    }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
    EventStore store;
    std::unique_ptr<TEventLog> window;
};

TEST_F(EventLogWindow, ShowsTheStoreNewestFirstInEnglish) {
    Start();
    EXPECT_EQ(window->windowTitle(), "Event Log");
    const std::vector<QString> kinds = Column(1);
    EXPECT_EQ(kinds, (std::vector<QString>{"Code cleared", "Link up", "Link down", "Code appeared",
                                           "Link up", "Program start"}));
    const std::string time = EventTimeText(December(14, 13));
    EXPECT_EQ(Column(0)[0].toStdString(),
              time.substr(0, 10) + " " + time.substr(11, 8) + " " + time.substr(23));
    EXPECT_EQ(Column(2)[0], "VX3024060017");
    EXPECT_EQ(Column(2)[5], "");
    EXPECT_EQ(Column(3)[0], "110 - Engine Coolant Temperature / FMI=0 Data valid but above "
                            "normal operational range - Most Severe Level.");
    EXPECT_EQ(Column(3)[1], "");
    EXPECT_EQ(Column(4)[2], "reason The controller stopped answering.");
    EXPECT_EQ(Column(4)[0], "lamps amber, occurrences 1, engine-hours 61.7");
    EXPECT_EQ(window->CountLabel->text(), "6 events");
    EXPECT_EQ(window->KindFilter->count(), 1 + EventKindCount);
}

TEST_F(EventLogWindow, FollowsTheProgramsLanguage) {
    Start("1");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("事件記錄"));
    EXPECT_EQ(window->EventTable->horizontalHeaderItem(0)->text(), QString::fromUtf8("時間"));
    EXPECT_EQ(Column(1)[0], QString::fromUtf8("故障碼消除"));
    EXPECT_TRUE(Column(3)[0].endsWith(QString::fromUtf8("FMI=0 數值高於正常 - 高等嚴重層級")))
        << Column(3)[0].toStdString();
    EXPECT_EQ(window->KindFilter->itemText(0), QString::fromUtf8("全部種類"));
    EXPECT_EQ(window->CountLabel->text(), QString::fromUtf8("6 筆事件"));
}

TEST_F(EventLogWindow, FiltersByKindAndByDays) {
    Start();
    ChooseKind(EventKind::LinkUp);
    EXPECT_EQ(Column(1), (std::vector<QString>{"Link up", "Link up"}));

    // Days are whole: the 12th alone holds the link down, the 10th to 12th
    // four events, and the 12th to 13th (nothing on the 13th) one.
    window->KindFilter->setCurrentIndex(0);
    window->DateFilter->setChecked(true);
    EXPECT_TRUE(window->FromDate->isEnabled());
    struct Case {
        int from;
        int to;
        std::vector<QString> kinds;
    } cases[] = {
        {12, 12, {"Link down"}},
        {10, 12, {"Link down", "Code appeared", "Link up", "Program start"}},
        {12, 13, {"Link down"}},
        {13, 13, {}},
        {14,
         10,
         {"Code cleared", "Link up", "Link down", "Code appeared", "Link up", "Program start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        window->FromDate->setDate(LocalDateOf(December(c.from)));
        window->ToDate->setDate(LocalDateOf(December(c.to)));
        EXPECT_EQ(Column(1), c.kinds);
    }

    // Both at once; switching the days off lets every day through again.
    window->FromDate->setDate(LocalDateOf(December(14)));
    window->ToDate->setDate(LocalDateOf(December(14)));
    ChooseKind(EventKind::CodeCleared);
    EXPECT_EQ(Column(1), (std::vector<QString>{"Code cleared"}));
    window->DateFilter->setChecked(false);
    ChooseKind(EventKind::CodeAppeared);
    EXPECT_EQ(Column(1), (std::vector<QString>{"Code appeared"}));
}

TEST_F(EventLogWindow, ExportWritesTheFilteredEventsAsCsv) {
    Start();
    ChooseKind(EventKind::LinkDown);
    const QString path = folder.File("export.csv");
    window->SetFileChooser([&](QWidget*, const QString&) { return path; });
    QString told;
    WhenModalShows([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told = box->text();
        }
        modal->close();
    });
    window->ExportButtonClick();
    EXPECT_TRUE(told.startsWith("1 events written")) << told.toStdString();
    const std::string csv = folder.Read("export.csv");
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "id,time,kind,kind_text,bar_code,spn,fmi,spn_text,fmi_text,details\r\n"
                   "4," +
                       EventTimeText(December(12)) +
                       ",link-down,Link down,VX3024060017,,,,,"
                       "reason The controller stopped answering.\r\n");

    // Cancelled: nothing is written over the file.
    window->SetFileChooser([](QWidget*, const QString&) { return QString(); });
    ChooseKind(EventKind::LinkUp);
    window->ExportButtonClick();
    EXPECT_EQ(folder.Read("export.csv"), csv);
}

TEST_F(EventLogWindow, AnExportThatCannotBeWrittenSaysSo) {
    Start();
    ASSERT_TRUE(QDir(folder.Path()).mkdir("taken"));
    window->SetFileChooser([&](QWidget*, const QString&) { return folder.File("taken"); });
    QString told;
    WhenModalShows([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told = box->text();
        }
        modal->close();
    });
    window->ExportButtonClick();
    EXPECT_TRUE(told.contains("could not be written")) << told.toStdString();
    EXPECT_TRUE(QFileInfo(folder.File("taken")).isDir());
}

TEST_F(EventLogWindow, TheTableHoldsTheNewestAndTheExportTakesAll) {
    Start();
    std::vector<Event> many;
    for (int i = 0; i < EventLogShownLimit; ++i) {
        many.push_back(LinkUpEvent(December(15, 0), "VX3024060017", std::to_string(i)));
    }
    ASSERT_EQ(store.Append(std::move(many)).Outcome, AppendOutcome::Written);
    window->RefreshButtonClick();
    ASSERT_EQ(window->EventTable->rowCount(), EventLogShownLimit);
    EXPECT_EQ(Column(4).back(), "firmware 0") << "the oldest shown is the oldest of the day";
    EXPECT_TRUE(window->CountLabel->text().startsWith("The newest 5000 events are shown"));

    // Read a page at a time: the pages meet inside one millisecond, where
    // the order is the sequence.
    window->SetFileChooser([&](QWidget*, const QString&) { return folder.File("all.csv"); });
    QString told;
    WhenMessageBoxShows([&](QMessageBox* box) {
        told = box->text();
        box->close();
    });
    window->ExportButtonClick();
    EXPECT_TRUE(told.startsWith(QString::number(EventLogShownLimit + 6) + " events written"))
        << told.toStdString();
    const std::string csv = folder.Read("all.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + EventLogShownLimit + 6);
    const std::vector<int64_t> ids = CsvIds(csv);
    std::vector<int64_t> expected(EventLogShownLimit + 6);
    for (size_t i = 0; i < expected.size(); ++i) {
        expected[i] = static_cast<int64_t>(i) + 1;
    }
    // Newest first: the many of the 15th, the last appended first.
    std::vector<int64_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected) << "each event once";
    EXPECT_EQ(std::vector<int64_t>(ids.begin(), ids.begin() + 3),
              (std::vector<int64_t>{EventLogShownLimit + 6, EventLogShownLimit + 5,
                                    EventLogShownLimit + 4}));
}

TEST_F(EventLogWindow, ALongExportShowsProgressAndCancelLeavesNoFile) {
    Start();
    std::vector<Event> many;
    for (int i = 0; i < 20 * EventLogExportPageSize; ++i) {
        many.push_back(LinkDownEvent(December(15, 0), "VX3024060017", std::to_string(i)));
    }
    ASSERT_EQ(store.Append(std::move(many)).Outcome, AppendOutcome::Written);
    folder.Write("kept.csv", "what was there");
    for (const char* name : {"new.csv", "kept.csv"}) {
        SCOPED_TRACE(name);
        window->SetFileChooser([&](QWidget*, const QString&) { return folder.File(name); });
        bool progressShown = false;
        QString told;
        WhenModalShows([&](QWidget* modal) {
            if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
                progressShown = true;
                EXPECT_EQ(progress->maximum(), 20 * EventLogExportPageSize + 6);
                progress->cancel();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                told = box->text();
                box->close();
            }
        });
        window->ExportButtonClick();
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(told.isEmpty()) << "a Cancel needs no message: " << told.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.File("new.csv")));
    EXPECT_EQ(folder.Read("kept.csv"), "what was there");
    const QStringList left = QDir(folder.Path()).entryList({"*.csv*"}, QDir::Files);
    EXPECT_EQ(left, QStringList{"kept.csv"}) << "no temporary file is left";
}

TEST_F(EventLogWindow, AStoreFoundDamagedWhileShownIsSetAsideWithAWarning) {
    Start();
    std::vector<Event> many;
    for (int i = 0; i < 3000; ++i) {
        many.push_back(LinkDownEvent(December(15, 0), "VX3024060017", std::string(200, 'x')));
    }
    ASSERT_EQ(store.Append(std::move(many)).Outcome, AppendOutcome::Written);
    // Closing moves the log into the file, where the damage is to be found.
    store.Close();
    ASSERT_TRUE(store.Open(folder.File("history.sqlite").toStdString()).Recording());
    // Another hand spoils pages in the middle of the file.
    QFile file(folder.File("history.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(file.size() / 2 / 4096 * 4096));
    ASSERT_EQ(file.write(QByteArray(8 * 4096, char(0xA5))), 8 * 4096);
    file.close();

    QString told;
    WhenModalShows([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told = box->text();
        }
        modal->close();
    });
    window->RefreshButtonClick();
    QElapsedTimer waited;
    waited.start();
    while (told.isEmpty() && waited.elapsed() < 5000) {
        QTest::qWait(10);
    }
    EXPECT_TRUE(told.startsWith("The event history was damaged.")) << told.toStdString();
    EXPECT_EQ(window->EventTable->rowCount(), 0) << "the new store is empty";
}

TEST_F(EventLogWindow, Screenshot) {
    Start();
    SaveForEyes(window.get(), "event-log.png");
}

TEST(EventLogMenu, SystemMenuOpensTheProgramsOwnHistory) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    QString shown;
    QStringList kinds;
    WhenModalShows([&](QWidget* modal) {
        shown = modal->objectName();
        if (auto* log = qobject_cast<TEventLog*>(modal)) {
            for (int row = 0; row < log->EventTable->rowCount(); ++row) {
                kinds << log->EventTable->item(row, 1)->text();
            }
        }
        modal->close();
    });
    EXPECT_EQ(main.EventLog1->text(), "Event Log...");
    main.EventLog1->trigger();
    EXPECT_EQ(shown, "EventLog");
    EXPECT_EQ(kinds, QStringList{"Program start"});
}

} // namespace
} // namespace vx30::apptest
