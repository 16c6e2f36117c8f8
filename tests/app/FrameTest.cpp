#include "ProgramFolder.h"

#include "app/AnimatedImage.h"
#include "app/DateTimeText.h"
#include "app/InformationPage.h"
#include "app/MainWindow.h"
#include "app/ProgramApplication.h"
#include "app/QuitOnSignals.h"
#include "app/SplashWindow.h"
#include "app/StartOptions.h"
#include "link/LinkStates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace vx30::apptest {
namespace {

TEST(DateTimeText, ClockLabelForm) {
    struct Case {
        LocalDateTime when;
        const char* expected;
    };
    const Case cases[] = {
        {{2012, 3, 26, 14, 3, 9}, "2012-03-26 14:3:9"},
        {{2012, 3, 26, 9, 5, 7}, "2012-03-26 9:5:7"},
        {{2026, 12, 1, 23, 59, 59}, "2026-12-01 23:59:59"},
        {{2012, 3, 26, 0, 0, 1}, "2012-03-26 0:0:1"},
        {{2012, 3, 26, 0, 0, 0}, "2012-03-26"}, // midnight leaves the time out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeText(c.when), c.expected);
    }
}

TEST(Timer1, ClockLabelFollowsTheClock) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    folder.clock.SetNow({2012, 3, 26, 9, 5, 7});
    main.Timer1Timer();
    EXPECT_EQ(main.Time_Lable->text(), "2012-03-26 9:5:7");
}

TEST(Timer1, LinkIndicatorShowsOddStatesAsActive) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    EXPECT_TRUE(main.Image_Communication->isHidden());
    EXPECT_FALSE(main.Image_Stop->isHidden());
    EXPECT_TRUE(main.Image_Communication->IsAnimating());
    EXPECT_TRUE(main.Image_Stop->IsAnimating());
    int previous = 0;
    for (int state : {1, 2, 3, 4, 5, 6, 7, 0}) {
        main.State().CommunicationState = static_cast<LinkState>(state);
        // Nothing changes before the next clock tick.
        EXPECT_EQ(main.Image_Communication->isHidden(), (previous & 1) == 0) << "state " << state;
        main.Timer1Timer();
        const bool active = (state & 1) != 0;
        EXPECT_EQ(main.State().ShownState, static_cast<LinkState>(state));
        EXPECT_EQ(main.Image_Communication->isHidden(), !active) << "state " << state;
        EXPECT_EQ(main.Image_Stop->isHidden(), active) << "state " << state;
        previous = state;
    }
}

// Only the indicator on the screen steps through its frames: a hidden
// one's timer would wake the program eight times a second for nothing.
TEST(Timer1, OnlyTheShownIndicatorRunsItsFrameTimer) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    main.FirstShowDone = 1; // no splash
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(main.Image_Stop->FrameTimerRunning());
    EXPECT_FALSE(main.Image_Communication->FrameTimerRunning());
    main.State().CommunicationState = LinkState::Polling;
    main.Timer1Timer();
    EXPECT_TRUE(main.Image_Communication->FrameTimerRunning());
    EXPECT_FALSE(main.Image_Stop->FrameTimerRunning());
    const int first = main.Image_Communication->FrameIndex();
    QElapsedTimer waited;
    waited.start();
    while (main.Image_Communication->FrameIndex() == first && waited.elapsed() < 5000) {
        QTest::qWait(10);
    }
    EXPECT_NE(main.Image_Communication->FrameIndex(), first) << "the shown one steps on";
    main.hide();
    EXPECT_FALSE(main.Image_Communication->FrameTimerRunning());
    EXPECT_TRUE(main.Image_Communication->IsAnimating()) << "and goes on when shown again";
    main.show();
    EXPECT_TRUE(main.Image_Communication->FrameTimerRunning());
}

TEST(Splash, ClosesItselfOnTheFifthTick) {
    TFirstShow splash(60000); // ticks by hand only
    splash.show();
    for (int tick = 1; tick <= 4; ++tick) {
        splash.Timer1Timer();
        EXPECT_TRUE(splash.isVisible()) << "tick " << tick;
    }
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    splash.Timer1Timer(); // later ticks only close again
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.TickCount(), 6);
}

TEST(Splash, ShownOnceOverTheMainWindow) {
    ProgramFolder folder;
    ProgramWindows& windows = folder.Start(); // splash ticks every 20 ms
    TVX30_Main& main = windows.Main();
    QElapsedTimer elapsed;
    elapsed.start();
    main.FormShow(); // returns when the splash has closed itself
    EXPECT_GE(elapsed.elapsed(), 60);
    EXPECT_EQ(main.FirstShowDone, 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_GE(windows.Splash().TickCount(), 5);
    EXPECT_FALSE(windows.Splash().isVisible());

    // Hidden and shown again: no splash.
    main.hide();
    const int ticks = windows.Splash().TickCount();
    windows.Splash().Timer1->stop();
    main.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(windows.Splash().isVisible());
    EXPECT_EQ(windows.Splash().TickCount(), ticks);
    main.hide();
}

TEST(Splash, Layout) {
    TFirstShow splash(60000);
    EXPECT_EQ(splash.size(), QSize(555, 310));
    EXPECT_EQ(splash.Label1->text(), "VX-30 Remote");
    EXPECT_EQ(splash.Label1->geometry(), QRect(64, 172, 432, 72));
    EXPECT_EQ(splash.Label3->text(), "CAN Bus Reader for SAE-J1939");
    EXPECT_EQ(splash.Label3->geometry(), QRect(0, 310 - 27, 555, 27));
    EXPECT_TRUE(splash.Timer1->isActive());
}

TEST(Information, ShowIdentityFillsTheBoxes) {
    ProgramFolder folder;
    TVX30_Main& main = folder.Start().Main();
    IdentityTexts identity;
    identity.FirmwareVersion = "V1.23";
    identity.BarcodeNo = "A0012345";
    identity.DeviceAddress = "6";
    main.TabSheet5->ShowIdentity(identity);
    EXPECT_EQ(main.TabSheet5->FirmwareVersion->text(), "V1.23");
    EXPECT_EQ(main.TabSheet5->BarcodeNo->text(), "A0012345");
    EXPECT_EQ(main.TabSheet5->DeviceAddress->text(), "6");
    EXPECT_TRUE(main.TabSheet5->FirmwareVersion->isReadOnly());
}

TEST(EndOfRun, ClosingWhileRecordingSavesTheDayFile) {
    for (const bool linkRunning : {true, false}) {
        ProgramFolder folder;
        TVX30_Main& main = folder.Start().Main();
        main.State().RecordArmed = true;
        main.State().RecordFileName = folder.File("Record/2012-03-26-A1.rec").toStdString();
        if (linkRunning) {
            main.Timer2->start();
        }
        folder.Stop();
        EXPECT_EQ(QFileInfo(folder.File("Record/2012-03-26-A1.rec")).size(),
                  linkRunning ? 1123200 : 0)
            << "link running " << linkRunning;
    }
}

TEST(EndOfRun, SignalsEndTheRunThroughTheEventLoop) {
    int ended = 0;
    {
        QuitOnSignals quit([&] { ++ended; });
        ASSERT_TRUE(quit.Installed());
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_EQ(ended, 0); // not inside the signal handler
        QElapsedTimer waited;
        waited.start();
        while (ended == 0 && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    EXPECT_EQ(ended, 1);
}

#ifndef _WIN32
// Waiting for a stop costs an idle program nothing: the loop sleeps on the
// platform's handle instead of looking at a flag on a timer.
TEST(EndOfRun, WaitingForASignalNeedsNoTimer) {
    int ended = 0;
    QuitOnSignals quit([&] { ++ended; });
    ASSERT_TRUE(quit.Installed());
    EXPECT_TRUE(quit.findChildren<QTimer*>().isEmpty());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ended, 0);
    ::raise(SIGHUP);
    QElapsedTimer waited;
    waited.start();
    while (ended == 0 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    EXPECT_EQ(ended, 1);
}
#endif

TEST(StartOptions, CommandLines) {
    struct Case {
        QStringList arguments;
        QString port;
        bool connect;
        bool error;
    };
    const Case cases[] = {
        {{"vx30-remote"}, "", false, false},
        {{"vx30-remote", "--port", "/dev/ttyUSB0"}, "/dev/ttyUSB0", false, false},
        {{"vx30-remote", "--port=/dev/pts/3", "--connect"}, "/dev/pts/3", true, false},
        {{"vx30-remote", "--connect"}, "", true, false},
        {{"vx30-remote", "--port"}, "", false, true},
        {{"vx30-remote", "--port", " "}, "", false, true},
        {{"vx30-remote", "--speed", "9600"}, "", false, true},
        {{"vx30-remote", "stray"}, "", false, true},
    };
    for (const Case& c : cases) {
        const StartOptions options = ParseStartOptions(c.arguments);
        EXPECT_EQ(!options.Error.isEmpty(), c.error) << c.arguments.join(' ').toStdString();
        if (!c.error) {
            EXPECT_EQ(options.Port, c.port);
            EXPECT_EQ(options.Connect, c.connect);
        }
    }
}

// An object whose event handler throws, as a handler with a bug would.
class Thrower : public QObject {
public:
    bool throwStandard = true;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            if (throwStandard) {
                throw std::runtime_error("cannot read the bitmap");
            }
            throw 42;
        }
        return QObject::event(event);
    }
};

TEST(ErrorBox, EscapedExceptionsAreShownAndTheProgramGoesOn) {
    auto* application = qobject_cast<ProgramApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QStringList shown;
    application->SetErrorReporter([&](const QString& message) { shown << message; });

    Thrower thrower;
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &first);
    thrower.throwStandard = false;
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &second);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    application->SetErrorReporter(nullptr);

    EXPECT_EQ(shown, QStringList({"cannot read the bitmap", "", ""}));
}

} // namespace
} // namespace vx30::apptest
