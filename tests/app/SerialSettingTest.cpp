#include "ModalHelper.h"
#include "ProgramFolder.h"
#include "PseudoTerminal.h"

#include "app/AnimatedImage.h"
#include "app/InformationPage.h"
#include "app/MainWindow.h"
#include "app/SerialSettingWindow.h"
#include "app/ShapeLamp.h"
#include "app/UpDownControl.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

class SerialSetting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ok());
        windows = &folder.Start();
        main = &windows->Main();
        form = &windows->SerialSetting();
    }

    void Connect(const std::string& path) {
        form->SelectPortName(QString::fromStdString(path));
        form->ConnectButtom->click();
    }

    ProgramFolder folder;
    PseudoTerminal line;
    ProgramWindows* windows = nullptr;
    TVX30_Main* main = nullptr;
    TRS232SettingForm* form = nullptr;
};

TEST_F(SerialSetting, StartsIdle) {
    EXPECT_EQ(form->ConnectState->Colour(), LampGreen);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
    EXPECT_EQ(form->ComboBox2->currentText(), "38400");
    EXPECT_EQ(form->ComboBox3->currentText(), "8");
    EXPECT_EQ(form->ComboBox4->currentText(), "No parity");
    EXPECT_EQ(form->ComboBox5->currentText(), "1 stop bit");
    EXPECT_EQ(form->ComboBox6->currentText(), "None");
    for (QWidget* fixed : std::initializer_list<QWidget*>{
             form->ComboBox2, form->ComboBox3, form->ComboBox4, form->ComboBox5, form->ComboBox6,
             form->Edit2, form->Edit3, form->UpDown2, form->UpDown3}) {
        EXPECT_FALSE(fixed->isEnabled()) << fixed->objectName().toStdString();
    }
    EXPECT_TRUE(form->SelectPort->isEditable());
    EXPECT_EQ(form->Edit1->text(), "6");
    EXPECT_EQ(form->Edit2->text(), "5");
    EXPECT_EQ(form->Edit3->text(), "2");
    EXPECT_EQ(form->size(), QSize(547, 347));
}

TEST_F(SerialSetting, PortThatCannotBeOpenedGivesTheRedLamp) {
    Connect(folder.File("no-such-port").toStdString());
    EXPECT_EQ(form->ConnectState->Colour(), LampRed);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
    EXPECT_FALSE(form->Port().IsOpen());
    EXPECT_EQ(main->State().CommunicationState, LinkState::Closed);
    EXPECT_FALSE(main->CommunicationTimerRunning());
    EXPECT_TRUE(form->SelectPort->isEnabled());
    EXPECT_TRUE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->ConnectState->toolTip().isEmpty()); // says why
}

TEST_F(SerialSetting, EmptyPortBoxGivesTheRedLamp) {
    form->SelectPort->clear();
    form->SelectPort->setEditText("");
    form->ConnectButtom->click();
    EXPECT_EQ(form->ConnectState->Colour(), LampRed);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
}

TEST_F(SerialSetting, ConnectStartsTheLinkAndDisconnectStopsIt) {
    ProgramState& state = main->State();
    state.J1939ByteItems[3] = {1, 77};
    state.CommunicationStep = PollStep::Adtc;
    state.RetryCount = 3;
    state.EchoMatches = 2;
    state.AwaitingReply = true;
    form->show();

    Connect(line.Path());
    EXPECT_EQ(form->ConnectState->Colour(), LampLime);
    EXPECT_EQ(form->ConnectImageIndex(), 1);
    EXPECT_TRUE(form->Port().IsOpen());
    EXPECT_FALSE(form->SelectPort->isEnabled());
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->isVisible()); // the window closes on success
    EXPECT_EQ(state.CommunicationState, LinkState::Connecting);
    EXPECT_EQ(state.CommunicationStep, PollStep::Parameters);
    EXPECT_EQ(state.RetryCount, 0);
    EXPECT_EQ(state.EchoMatches, 0);
    EXPECT_FALSE(state.AwaitingReply);
    EXPECT_TRUE(main->CommunicationTimerRunning());
    EXPECT_TRUE(state.LinkTimerRunning);
    EXPECT_EQ(state.J1939ByteItems[3].valid, 0); // the live tables start empty
    EXPECT_EQ(state.J1939ByteItems[3].value, 0);

    form->ConnectButtom->click();
    EXPECT_EQ(form->ConnectState->Colour(), LampGreen);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
    EXPECT_FALSE(form->Port().IsOpen());
    EXPECT_TRUE(form->SelectPort->isEnabled());
    EXPECT_TRUE(form->Edit1->isEnabled());
    EXPECT_EQ(state.CommunicationState, LinkState::Closed);
    EXPECT_FALSE(main->CommunicationTimerRunning());
    EXPECT_FALSE(state.LinkTimerRunning);

    // The indicator shows the stop image by the next clock tick.
    state.ShownState = LinkState::Polling;
    main->Timer1Timer();
    EXPECT_FALSE(main->Image_Stop->isHidden());
}

TEST_F(SerialSetting, PortHeldByAnotherProgramGivesTheRedLamp) {
    SerialPort holder;
    SerialSettingTexts texts;
    texts.PortName = line.Path();
    ASSERT_TRUE(holder.Open(texts));
    Connect(line.Path());
    EXPECT_EQ(form->ConnectState->Colour(), LampRed);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
    EXPECT_EQ(main->State().CommunicationState, LinkState::Closed);
}

TEST_F(SerialSetting, SlaveAddressIsKeptWithinItsRange) {
    struct Case {
        const char* typed;
        int address;
    };
    const Case cases[] = {{"17", 17}, {"300", 254}, {"254", 254}, {"0", 1}, {"1", 1}};
    for (const Case& c : cases) {
        form->Edit1->clear();
        QTest::keyClicks(form->Edit1, c.typed);
        EXPECT_EQ(main->State().SlaveAddress, c.address) << c.typed;
        EXPECT_EQ(form->UpDown1->Position(), c.address) << c.typed;
        emit form->Edit1->editingFinished();
        EXPECT_EQ(form->Edit1->text(), QString::number(c.address)) << c.typed;
    }
    // Letters cannot be typed, and an emptied box changes nothing.
    form->Edit1->clear();
    QTest::keyClicks(form->Edit1, "ab");
    EXPECT_EQ(form->Edit1->text(), "");
    EXPECT_EQ(main->State().SlaveAddress, 1);
}

TEST_F(SerialSetting, ArrowsStepTheAddressAlsoWhileConnected) {
    Connect(line.Path());
    ASSERT_EQ(form->ConnectImageIndex(), 1);
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_TRUE(form->UpDown1->isEnabled());
    form->UpDown1->StepUp();
    EXPECT_EQ(main->State().SlaveAddress, 7);
    EXPECT_EQ(form->Edit1->text(), "7");
    form->UpDown1->SetPosition(254);
    form->UpDown1->StepUp();
    EXPECT_EQ(main->State().SlaveAddress, 254);
}

TEST_F(SerialSetting, ShowReadsTheLanguageTexts) {
    folder.Write("VX-30 Language.ini", "[0]\nRS232SettingForm->Caption=Port\n"
                                       "RS232SettingForm->Label7->Caption=Address\n"
                                       "RS232SettingForm->But_Exit->Caption=Close\n");
    form->show();
    EXPECT_EQ(form->windowTitle(), "Port");
    EXPECT_EQ(form->Label7->text(), "Address");
    EXPECT_EQ(form->But_Exit->text(), "Close");
    EXPECT_EQ(form->Label1->text(), "Select Port");
    EXPECT_EQ(form->GroupBox1->title(), "Serial Port Setting");
    EXPECT_EQ(form->Label8->text(), "Device Type");
    EXPECT_EQ(form->Label9->text(), "Device Number");
    form->But_Exit->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SerialSetting, MenuItemLeavesDemoModeAndShowsTheWindow) {
    ProgramState& state = main->State();
    state.DemoMode = true;
    state.DemoTimerRunning = true;
    main->Timer4->start();
    state.Identity.FirmwareVersion = "Demo Mode";
    state.Identity.BarcodeNo = "A1";
    QString shown;
    WhenModalShows([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    main->Rs232Setting->trigger();
    EXPECT_EQ(shown, "RS232SettingForm");
    EXPECT_FALSE(state.DemoMode);
    EXPECT_FALSE(main->Timer4->isActive());
    EXPECT_EQ(main->EnterDemoMode1->text(), "Enter Demo Mode");
    EXPECT_EQ(main->TabSheet5->FirmwareVersion->text(), "");
    EXPECT_EQ(main->TabSheet5->BarcodeNo->text(), "A1");
}

TEST_F(SerialSetting, ExitClosesThePortBeforeTheWindow) {
    main->FirstShowDone = 1;
    main->show();
    Connect(line.Path());
    ASSERT_TRUE(form->Port().IsOpen());
    main->Exit->trigger();
    EXPECT_FALSE(form->Port().IsOpen());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(SerialSetting, StandAloneReadAndWrite) {
    Connect(line.Path());
    const uint8_t request[] = {0x06, 0x08, 0x00, 0x00};
    form->SD_Data(request, 4);
    EXPECT_EQ(line.Received(), std::vector<uint8_t>(request, request + 4));

    line.Send({0x11, 0x22, 0x33});
    QElapsedTimer waited;
    waited.start();
    while (form->StandAloneRing().Count < 3 && waited.elapsed() < 2000) {
        form->RC_Data();
        QThread::msleep(2);
    }
    const RxRing& ring = form->StandAloneRing();
    ASSERT_EQ(ring.Count, 3);
    EXPECT_EQ(ring.Data[ring.ReadPosition], 0x11);
    EXPECT_EQ(ring.DataArrived, 0); // only the link's poll marks arrivals
    EXPECT_EQ(main->State().RxRing.Count, 0);

    // The far end goes away: the next read fails and the port is closed.
    line.CloseMaster();
    form->RC_Data();
    EXPECT_FALSE(form->Port().IsOpen());
    EXPECT_EQ(form->ConnectState->Colour(), LampRed);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
    EXPECT_EQ(main->State().CommunicationState, LinkState::Closed);
}

TEST_F(SerialSetting, StartOptionsPreselectAndConnect) {
    StartOptions options;
    options.Port = QString::fromStdString(line.Path());
    windows->ApplyStartOptions(options);
    EXPECT_EQ(form->SelectPort->currentText(), options.Port);
    EXPECT_EQ(form->ConnectImageIndex(), 0);
    options.Connect = true;
    windows->ApplyStartOptions(options);
    EXPECT_EQ(form->ConnectImageIndex(), 1);
    EXPECT_EQ(main->State().CommunicationState, LinkState::Connecting);
}

} // namespace
} // namespace vx30::apptest
