#include "app/SerialSettingWindow.h"

#include "app/PixelFont.h"
#include "app/ShapeLamp.h"
#include "app/UpDownControl.h"
#include "draw/ImageLists.h"
#include "link/LinkEntries.h"
#include "platform/PortList.h"
#include "serial/SerialPoll.h"
#include "views/LanguageTexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vx30 {

namespace {
constexpr int SlaveAddressMinimum = 1;
constexpr int SlaveAddressMaximum = 254;
constexpr int DeviceByteMinimum = 1;
constexpr int DeviceByteMaximum = 127;

QLabel* MakeLabel(QWidget* group, const char* name, const char* caption, int x, int y) {
    auto* label = new QLabel(caption, group);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QComboBox* MakeCombo(QWidget* group, const char* name, int y, const QStringList& items,
                     const QString& selected) {
    auto* combo = new QComboBox(group);
    combo->setObjectName(name);
    combo->setGeometry(121, y, 132, 27);
    combo->addItems(items);
    combo->setCurrentText(selected);
    // The line always runs at 38400 baud, 8 data bits, no parity, one stop
    // bit and no flow control: these are shown, not chosen.
    combo->setEnabled(false);
    return combo;
}

QLineEdit* MakeEdit(QWidget* group, const char* name, int y, int value) {
    auto* edit = new QLineEdit(QString::number(value), group);
    edit->setObjectName(name);
    edit->setGeometry(410, y, 65, 27);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

UpDownControl* MakeUpDown(QWidget* group, const char* name, int y, int minimum, int maximum,
                          int position) {
    auto* upDown = new UpDownControl(minimum, maximum, position, group);
    upDown->setObjectName(name);
    upDown->setGeometry(475, y, 17, 27);
    return upDown;
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// A name typed without a folder is a device in /dev, as the ports are listed.
std::string DevicePath(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains('/')) {
        return trimmed.toStdString();
    }
    return ("/dev/" + trimmed).toStdString();
}
} // namespace

TRS232SettingForm::TRS232SettingForm(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("RS232SettingForm");
    setWindowTitle("RS-232 Setting");
    setFixedSize(547, 347);
    setFont(PixelFont("Tahoma", 16));

    GroupBox1 = new QGroupBox("Serial Port Setting", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 8, 525, 273);
    GroupBox1->setFont(PixelFont("Tahoma", 16));

    Label1 = MakeLabel(GroupBox1, "Label1", "Select Port", 15, 27);
    SelectPort = new QComboBox(GroupBox1);
    SelectPort->setObjectName("SelectPort");
    SelectPort->setGeometry(121, 24, 132, 27);
    // A path that is not listed (a pseudo-terminal, a link of its own) can be typed.
    SelectPort->setEditable(true);
    SelectPort->setInsertPolicy(QComboBox::NoInsert);

    Label2 = MakeLabel(GroupBox1, "Label2", "Baud Rate", 15, 66);
    ComboBox2 = MakeCombo(GroupBox1, "ComboBox2", 63, {"9600", "19200", "38400"}, "38400");
    Label3 = MakeLabel(GroupBox1, "Label3", "Data Bits", 15, 106);
    ComboBox3 = MakeCombo(GroupBox1, "ComboBox3", 105, {"8", "7"}, "8");
    Label4 = MakeLabel(GroupBox1, "Label4", "Parity", 15, 149);
    ComboBox4 =
        MakeCombo(GroupBox1, "ComboBox4", 146, {"Even", "Odd", "No parity", "Mark"}, "No parity");
    Label5 = MakeLabel(GroupBox1, "Label5", "Stop Bit", 15, 190);
    ComboBox5 = MakeCombo(GroupBox1, "ComboBox5", 187,
                          {"1 stop bit", "1.5 stop bits", "2 stop bits"}, "1 stop bit");
    Label6 = MakeLabel(GroupBox1, "Label6", "Flow Control", 15, 233);
    ComboBox6 = MakeCombo(GroupBox1, "ComboBox6", 230, {"Xon/Xoff", "Hardware", "None"}, "None");

    const ProgramState& state = context_.State();
    Label7 = MakeLabel(GroupBox1, "Label7", "Slave Address", 275, 27);
    Edit1 = MakeEdit(GroupBox1, "Edit1", 24, state.SlaveAddress);
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), Edit1));
    UpDown1 = MakeUpDown(GroupBox1, "UpDown1", 24, SlaveAddressMinimum, SlaveAddressMaximum,
                         state.SlaveAddress);
    Label8 = MakeLabel(GroupBox1, "Label8", "Device Type", 275, 66);
    Edit2 = MakeEdit(GroupBox1, "Edit2", 63, state.DeviceType);
    UpDown2 = MakeUpDown(GroupBox1, "UpDown2", 63, DeviceByteMinimum, DeviceByteMaximum,
                         state.DeviceType);
    Label9 = MakeLabel(GroupBox1, "Label9", "Device Number", 275, 106);
    Edit3 = MakeEdit(GroupBox1, "Edit3", 103, state.DeviceNumber);
    UpDown3 = MakeUpDown(GroupBox1, "UpDown3", 103, DeviceByteMinimum, DeviceByteMaximum,
                         state.DeviceNumber);
    // Device type and number are fixed by the controller's protocol.
    for (QWidget* fixed : std::initializer_list<QWidget*>{Edit2, UpDown2, Edit3, UpDown3}) {
        fixed->setEnabled(false);
    }

    ConnectState = new ShapeLamp(GroupBox1);
    ConnectState->setObjectName("ConnectState");
    ConnectState->setGeometry(308, 187, 41, 49);

    ConnectButtom = new QPushButton(GroupBox1);
    ConnectButtom->setObjectName("ConnectButtom");
    ConnectButtom->setGeometry(421, 181, 76, 76);
    ConnectButtom->setIconSize(QSize(64, 64));

    But_Exit = new QPushButton("Exit", this);
    But_Exit->setObjectName("But_Exit");
    But_Exit->setGeometry(224, 299, 89, 33);
    But_Exit->setFont(PixelFont("Tahoma", 19));

    connect(Edit1, &QLineEdit::textEdited, this, &TRS232SettingForm::Edit1Change);
    connect(Edit1, &QLineEdit::editingFinished, this,
            [this] { Edit1->setText(QString::number(UpDown1->Position())); });
    connect(UpDown1, &UpDownControl::positionChanged, this, &TRS232SettingForm::UpDown1Changing);
    connect(ConnectButtom, &QPushButton::clicked, this, &TRS232SettingForm::ConnectButtomClick);
    connect(But_Exit, &QPushButton::clicked, this, &TRS232SettingForm::But_ExitClick);

    ListPortsIntoBox();
    ConnectState->SetColour(LampGreen);
    SetConnectImage(0);
}

void TRS232SettingForm::ListPortsIntoBox() {
    SelectPort->clear();
    SelectPort->setEditText(QString());
    for (const std::string& name : ListPorts()) {
        if (PortNamePassesComFilter(name)) {
            SelectPort->addItem(QString::fromStdString(name));
        }
    }
    if (SelectPort->count() > 0) {
        SelectPort->setCurrentIndex(0);
    }
}

void TRS232SettingForm::SelectPortName(const QString& path) {
    const int listed = SelectPort->findText(path);
    if (listed >= 0) {
        SelectPort->setCurrentIndex(listed);
    } else {
        SelectPort->setEditText(path);
    }
}

void TRS232SettingForm::SetConnectImage(int index) {
    connectImage_ = index;
    ConnectButtom->setIcon(QPixmap::fromImage(ConnectButtonImageList()[index]));
}

void TRS232SettingForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TRS232SettingForm::FormShow() {
    const std::string content = context_.LanguageFile.ReadContentOrEmpty();
    const uint8_t language = context_.State().LanguageIndex;
    auto text = [&](const char* key, const char* builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, language, key, builtInDefault));
    };
    setWindowTitle(text("RS232SettingForm->Caption", "RS-232 Setting"));
    GroupBox1->setTitle(text("RS232SettingForm->GroupBox1->Caption", "Serial Port Setting"));
    SetLabelText(Label1, text("RS232SettingForm->Label1->Caption", "Select Port"));
    SetLabelText(Label2, text("RS232SettingForm->Label2->Caption", "Baud Rate"));
    SetLabelText(Label3, text("RS232SettingForm->Label3->Caption", "Data Bits"));
    SetLabelText(Label4, text("RS232SettingForm->Label4->Caption", "Parity"));
    SetLabelText(Label5, text("RS232SettingForm->Label5->Caption", "Stop Bit"));
    SetLabelText(Label6, text("RS232SettingForm->Label6->Caption", "Flow Control"));
    SetLabelText(Label7, text("RS232SettingForm->Label7->Caption", "Slave Address"));
    But_Exit->setText(text("RS232SettingForm->But_Exit->Caption", "Exit"));
}

void TRS232SettingForm::Edit1Change() {
    // Only digits can be typed; a number outside 1..254 is taken as the
    // nearest address in range, and an empty box changes nothing.
    bool number = false;
    const int typed = Edit1->text().toInt(&number);
    if (number) {
        typing_ = true;
        UpDown1->SetPosition(typed);
        typing_ = false;
    }
    context_.State().SlaveAddress = static_cast<uint8_t>(UpDown1->Position());
}

void TRS232SettingForm::UpDown1Changing(int position) {
    context_.State().SlaveAddress = static_cast<uint8_t>(position);
    // While the user types, the box keeps the typed text until editing ends.
    if (!typing_) {
        Edit1->setText(QString::number(position));
    }
}

void TRS232SettingForm::But_ExitClick() {
    close();
}

void TRS232SettingForm::SetIdle(const QColor& lamp) {
    SetConnectImage(0);
    ConnectState->SetColour(lamp);
    SelectPort->setEnabled(true);
    Edit1->setEnabled(true);
}

void TRS232SettingForm::ConnectButtomClick() {
    if (Connected()) {
        context_.Session.Disconnect();
        ConnectState->setToolTip(QString());
        SetIdle(LampGreen);
        return;
    }
    SerialSettingTexts texts;
    texts.PortName = DevicePath(SelectPort->currentText());
    texts.BaudRateText = ComboBox2->currentText().trimmed().toStdString();
    texts.DataBitsText = ComboBox3->currentText().trimmed().toStdString();
    texts.ParityText = ComboBox4->currentText().trimmed().toStdString();
    texts.StopBitsText = ComboBox5->currentText().trimmed().toStdString();
    std::string error;
    if (!context_.Session.OpenPort(texts, error)) {
        CloseSerialPort();
        if (texts.PortName.empty()) {
            ConnectState->setToolTip("No port selected");
        }
        return;
    }
    ConnectState->setToolTip(QString::fromStdString(texts.PortName));
    SetConnectImage(1);
    ConnectState->SetColour(LampLime);
    SelectPort->setEnabled(false);
    Edit1->setEnabled(false);
    context_.Session.Connect();
    close();
}

void TRS232SettingForm::CloseSerialPort() {
    context_.Session.Disconnect();
    SetIdle(LampRed);
    // Why the port failed goes on the lamp's tool tip: no box interrupts the user.
    ConnectState->setToolTip(QString::fromStdString(context_.Session.PortErrorText()));
}

void TRS232SettingForm::ClosePortHandle() {
    context_.Session.ClosePort();
}

void TRS232SettingForm::RC_Data() {
    SerialDevice& port = context_.Session.Port();
    if (port.IsOpen() && !SerialRead(port, ring_)) {
        CloseSerialPort();
    }
}

void TRS232SettingForm::SD_Data(const uint8_t* bytes, int32_t n) {
    SerialDevice& port = context_.Session.Port();
    if (port.IsOpen() && !SerialWrite(port, bytes, n)) {
        CloseSerialPort();
    }
}

} // namespace vx30
