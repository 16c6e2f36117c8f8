// The cover picture page and the Display and Unit Setting window driving
// real transfers: the program on the system clock, its port on a
// pseudo-terminal, and vx30-sim (unpaced) at the other end.

#include "ProgramFolder.h"
#include "Screenshots.h"
#include "support/SimProcess.h"

#include "app/AdtcPage.h"
#include "app/AnimatedImage.h"
#include "app/CoverPicturePage.h"
#include "app/DisplayUnitSettingWindow.h"
#include "app/InformationPage.h"
#include "app/ItemListModel.h"
#include "app/ItemListPage.h"
#include "app/MainWindow.h"
#include "app/SerialSettingWindow.h"
#include "app/ShapeLamp.h"
#include "app/UpDownControl.h"
#include "events/EventStore.h"
#include "link/LinkStates.h"
#include "link/ParameterUnits.h"
#include "picture/CoverBitmapWrite.h"
#include "protocol/ItemRowTable.h"
#include "sim/ControllerModel.h"
#include "views/NumberText.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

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

// Pixel (x, y) of the picture: its bit, 0 shown black and 1 white.
bool PictureBit(const uint8_t* picture, int x, int y) {
    return (picture[y * 40 + x / 8] >> (7 - x % 8)) & 1;
}

class LiveTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts a user has: item names, captions.
        folder.CopyDeliveredLanguageFile();
        windows = &folder.Start(true);
        main = &windows->Main();
        page = main->TabSheet6;
        const std::string device = sim.Device();
        ASSERT_FALSE(device.empty());
        windows->SerialSetting().SelectPortName(QString::fromStdString(device));
        windows->SerialSetting().ConnectButtom->click();
        ASSERT_TRUE(
            WaitFor([&] { return State().CommunicationState == LinkState::Polling; }, 5000));
    }

    ProgramState& State() { return main->State(); }

    bool PictureActionEnds() {
        return WaitFor([&] { return State().PictureAction == Picture::None; }, 20000);
    }

    // Every pixel of CoverImage as the picture's bits say, in the colours
    // given for index 0 and index 1.
    void ExpectCoverImageShows(const uint8_t* picture, QRgb colour0 = qRgb(0, 0, 0),
                               QRgb colour1 = qRgb(255, 255, 255)) {
        const QImage shown =
            page->CoverImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(320, 240));
        int wrong = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const QRgb expected = PictureBit(picture, x, y) ? colour1 : colour0;
                wrong += (shown.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    support::SimProcess sim{{"--no-pacing"}};
    ProgramFolder folder;
    ProgramWindows* windows = nullptr;
    TVX30_Main* main = nullptr;
    CoverPicturePage* page = nullptr;
};

// The whole road from the port window to the pages: polling fills the item
// list, the information boxes and the trouble-code page; disconnecting shows
// the stop image by the next clock tick.
TEST_F(LiveTransfer, PollingFillsThePagesAndDisconnectStopsTheLink) {
    ASSERT_TRUE(
        WaitFor([&] { return main->TabSheet3->Label6->text() == "Number of ADTC : 5"; }, 5000));
    EXPECT_EQ(State().ADTC_Number, 5);
    ItemListModel* items = main->TabSheet4->Model;
    EXPECT_FALSE(items->data(items->index(SpnToRow(190) - 1, 1)).toString().isEmpty());
    EXPECT_FALSE(items->data(items->index(SpnToRow(110) - 1, 1)).toString().isEmpty());
    EXPECT_EQ(main->TabSheet5->FirmwareVersion->text(), "2.10");
    EXPECT_EQ(main->TabSheet5->BarcodeNo->text(), "VX3024060017");
    EXPECT_EQ(main->TabSheet5->DeviceAddress->text(), "6");
    EXPECT_TRUE(WaitFor([&] { return main->Image_Stop->isHidden(); }, 1100));
    main->FirstPage->setCurrentWidget(main->TabSheet4);
    main->FirstShowDone = 1; // no splash over the page
    SaveForEyes(main, "item-list.png");

    windows->SerialSetting().ConnectButtom->click();
    EXPECT_EQ(State().CommunicationState, LinkState::Closed);
    EXPECT_FALSE(main->CommunicationTimerRunning());
    EXPECT_TRUE(WaitFor([&] { return !main->Image_Stop->isHidden(); }, 1100));
    EXPECT_TRUE(main->Image_Communication->isHidden());
}

TEST_F(LiveTransfer, DownloadBringsTheControllersPictureOntoThePage) {
    page->DownloadPicture->click();
    EXPECT_EQ(State().PictureAction, Picture::Download);
    EXPECT_EQ(page->PictureState->Colour(), LampGreen);
    EXPECT_EQ(page->ProgressBar1->value(), 0);
    ASSERT_TRUE(PictureActionEnds());

    EXPECT_EQ(page->ProgressBar1->value(), 160);
    EXPECT_EQ(page->PictureState->Colour(), LampLime);
    const sim::ControllerModel controller; // holds the picture vx30-sim starts with
    EXPECT_EQ(std::memcmp(State().CoverPicture, controller.Picture(), CoverPictureSize), 0);
    ExpectCoverImageShows(controller.Picture());
    main->FirstPage->setCurrentWidget(page);
    main->FirstShowDone = 1; // no splash over the picture
    SaveForEyes(main, "cover-picture.png");

    // A downloaded picture cannot be sent back without loading a file.
    page->UploadPicture->click();
    EXPECT_EQ(State().PictureAction, Picture::None);
}

TEST_F(LiveTransfer, UploadedPictureComesBackBitForBit) {
    std::mt19937 bits(11);
    uint8_t sent[CoverPictureSize];
    for (uint8_t& byte : sent) {
        byte = static_cast<uint8_t>(bits());
    }
    // A file whose colour table has white as index 0: the page shows it so,
    // and the controller gets the indices, not the colours.
    uint8_t bitmap[CoverBitmapFileSize];
    EncodeCoverBitmap(sent, bitmap);
    const uint8_t whiteThenBlack[8] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
    std::memcpy(bitmap + CoverBitmapPaletteOffset, whiteThenBlack, sizeof whiteThenBlack);
    folder.Write("cover.bmp", std::string(reinterpret_cast<const char*>(bitmap), sizeof bitmap));
    const QString file = folder.File("cover.bmp");
    page->OpenPictureDialog1 = [&](QWidget*, const QString&, const QString&) { return file; };
    page->LoadPicture->click();
    ASSERT_TRUE(State().PictureLoaded);
    ExpectCoverImageShows(sent, qRgb(255, 255, 255), qRgb(0, 0, 0));

    page->UploadPicture->click();
    EXPECT_EQ(State().PictureAction, Picture::Upload);
    ASSERT_TRUE(PictureActionEnds());
    EXPECT_EQ(page->ProgressBar1->value(), 160);
    EXPECT_EQ(page->PictureState->Colour(), LampLime);

    page->DownloadPicture->click();
    ExpectCoverImageShows(State().CoverPicture); // blanked at the start
    EXPECT_EQ(std::count(std::begin(State().CoverPicture), std::end(State().CoverPicture), 0),
              CoverPictureSize);
    ASSERT_TRUE(PictureActionEnds());
    EXPECT_EQ(page->PictureState->Colour(), LampLime);
    EXPECT_EQ(std::memcmp(State().CoverPicture, sent, sizeof sent), 0);
    ExpectCoverImageShows(sent);
}

TEST_F(LiveTransfer, CancelEndsADownloadRed) {
    page->DownloadPicture->click();
    page->CancelAction->click();
    EXPECT_EQ(State().PictureAction, Picture::None);
    EXPECT_EQ(page->PictureState->Colour(), LampRed);
    page->CancelAction->click(); // nothing pending: nothing changes
    EXPECT_EQ(page->PictureState->Colour(), LampRed);
}

TEST_F(LiveTransfer, DefaultPictureIsConfirmedLime) {
    page->DefaultPicture->click();
    EXPECT_EQ(page->PictureState->Colour(), LampGreen);
    ASSERT_TRUE(PictureActionEnds());
    EXPECT_EQ(page->PictureState->Colour(), LampLime);
}

TEST_F(LiveTransfer, UpLoadOfAChangedSettingReachesTheController) {
    TDisplayUnitSetting& window = windows->DisplayUnitSetting();
    window.show();
    ASSERT_TRUE(window.UpLoadButton->isVisible());
    ASSERT_TRUE(window.DownLoadButton->isVisible());
    ASSERT_NE(State().ParameterList[0].value, 8);
    window.LCDBrightness->setValue(8);
    EXPECT_EQ(window.Label19->text(), "80 %");

    window.UpLoadButton->click();
    EXPECT_EQ(State().CommunicationState, LinkState::WritingParameters);
    EXPECT_TRUE(window.Timer2->isActive());
    ASSERT_TRUE(WaitFor([&] { return !window.Timer2->isActive(); }, 10000));
    EXPECT_EQ(window.ConnectState->Colour(), LampLime);
    EXPECT_EQ(State().CommunicationState, LinkState::Polling);
    // The read-back after the write: the controller holds the new value.
    EXPECT_TRUE(State().ParameterList[0].valid);
    EXPECT_EQ(State().ParameterList[0].value, 8);
    EXPECT_EQ(window.LCDBrightness->value(), 8);
    window.close();
}

TEST_F(LiveTransfer, DownLoadRefreshesTheControls) {
    TDisplayUnitSetting& window = windows->DisplayUnitSetting();
    window.show();
    // A local change the controller does not hold.
    window.MaxSpeed->SetPosition(State().ParameterList[13].value == 150 ? 160 : 150);
    ASSERT_NE(State().Settings.MaxSpeed, State().ParameterList[13].value);

    window.DownLoadButton->click();
    EXPECT_TRUE(window.Timer1->isActive());
    ASSERT_TRUE(WaitFor([&] { return !window.Timer1->isActive(); }, 10000));
    EXPECT_EQ(window.ConnectState->Colour(), LampLime);
    EXPECT_EQ(State().Settings.MaxSpeed, State().ParameterList[13].value);
    EXPECT_EQ(window.Edit2->text(), UpDownText(State().ParameterList[13].value));
    EXPECT_EQ(window.Start_Engine_Hour_Text->text().toStdString(),
              StartEngineHourText(State().ParameterList[3].value, LocaleDecimalSeparator()));
    EXPECT_FALSE(window.Start_Engine_Hour_Text->text().isEmpty());
    SaveForEyes(&window, "settings-window.png");
    window.close();
}

// What the program's history holds once it has ended: kind names, with
// the reason of a link-down.
std::vector<std::string> HistoryAfterTheEnd(ProgramFolder& folder) {
    folder.Stop();
    EventStore store;
    EXPECT_TRUE(store.Open(folder.File(EventStoreFileName).toStdString()).Recording());
    EventQuery query;
    query.NewestFirst = false;
    query.Kinds = {EventKind::ProgramStart, EventKind::ProgramStop, EventKind::LinkUp,
                   EventKind::LinkDown};
    std::vector<Event> events;
    EXPECT_TRUE(store.Query(query, events).Ok);
    std::vector<std::string> kinds;
    for (const Event& event : events) {
        kinds.push_back(std::string(EventKindName(event.Kind)) +
                        (event.Kind == EventKind::LinkDown ? " " + event.Text : std::string()));
    }
    return kinds;
}

// Exit (or a stop asked for from outside, which ends the same way) while
// polling: the link went down with the program.
TEST_F(LiveTransfer, ExitWhileConnectedRecordsTheLinkDown) {
    EXPECT_EQ(HistoryAfterTheEnd(folder),
              (std::vector<std::string>{"program-start", "link-up",
                                        "link-down the program was closed", "program-stop"}));
}

// Down Load reads the parameters on the link that is up: no second link-up.
TEST_F(LiveTransfer, DownLoadIsNoLinkUp) {
    TDisplayUnitSetting& window = windows->DisplayUnitSetting();
    window.show();
    window.DownLoadButton->click();
    ASSERT_TRUE(WaitFor([&] { return !window.Timer1->isActive(); }, 10000));
    EXPECT_EQ(window.ConnectState->Colour(), LampLime);
    window.close();
    windows->SerialSetting().ConnectButtom->click(); // disconnects
    ASSERT_TRUE(WaitFor([&] { return !State().LinkTimerRunning; }, 5000));
    EXPECT_EQ(HistoryAfterTheEnd(folder),
              (std::vector<std::string>{"program-start", "link-up", "link-down the link is closed",
                                        "program-stop"}));
}

} // namespace
} // namespace vx30::apptest
