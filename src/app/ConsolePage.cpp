#include "app/ConsolePage.h"

#include "app/PixelFont.h"
#include "link/StepDump.h"
#include "session/ProgramState.h"
#include "views/TableDumps.h"
#include "views/TypedFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx30 {

namespace {
QPushButton* MakeButton(QWidget* page, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QLabel* MakeLabel(QWidget* page, const char* name, int x, int y) {
    auto* label = new QLabel(name, page);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}
} // namespace

ConsolePage::ConsolePage(ProgramState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // A developer's page with long button captions in boxes of fixed size.
    setFont(PixelFont("Tahoma", 13));
    Edit1 = new QLineEdit("060800001234", this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(16, 16, 529, 24);
    Button5 = MakeButton(this, "Button5", "Sent", QRect(558, 16, 75, 25));
    Label1 = MakeLabel(this, "Label1", 16, 56);
    Button1 = MakeButton(this, "Button1", "Clear", QRect(558, 53, 75, 25));
    Memo1 = new QPlainTextEdit("Memo1", this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(16, 88, 617, 501);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button2 = MakeButton(this, "Button2", "Show ADTC Message", QRect(664, 260, 157, 29));
    Button3 = MakeButton(this, "Button3", "Show Parameter List", QRect(664, 295, 157, 29));
    Button6 = MakeButton(this, "Button6", "Show J1939 Byte Item", QRect(664, 330, 157, 29));
    Button7 = MakeButton(this, "Button7", "Show J1939 Word Item", QRect(664, 365, 157, 29));
    Button8 = MakeButton(this, "Button8", "Show J1939 DWord Item", QRect(664, 400, 157, 29));
    Button9 = MakeButton(this, "Button9", "Show Self Test Info", QRect(664, 435, 157, 29));
    Button10 = MakeButton(this, "Button10", "Show Step", QRect(664, 470, 157, 29));
    Edit2 = new QLineEdit("Edit2", this);
    Edit2->setObjectName("Edit2");
    Edit2->setGeometry(672, 53, 177, 24);
    Label2 = MakeLabel(this, "Label2", 672, 132);
    Label3 = MakeLabel(this, "Label3", 672, 154);
    Label4 = MakeLabel(this, "Label4", 672, 176);
    Label5 = MakeLabel(this, "Label5", 672, 198);
    CheckBox1 = new QCheckBox("Comm_Flag.SentCode", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->move(672, 228);
    CheckBox1->adjustSize();

    connect(Button5, &QPushButton::clicked, this, &ConsolePage::Button5Click);
    connect(Button1, &QPushButton::clicked, this, &ConsolePage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ConsolePage::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &ConsolePage::Button3Click);
    connect(Button6, &QPushButton::clicked, this, &ConsolePage::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &ConsolePage::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &ConsolePage::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &ConsolePage::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &ConsolePage::Button10Click);
}

void ConsolePage::Button5Click() {
    const TypedFrame typed = BuildTypedFrame(Edit1->text().toStdString());
    Edit1->setText(QString::fromStdString(typed.EditText));
    if (typed.Accepted) {
        state_.TxFrame = typed.Frame;
        Label1->setText(QString::fromStdString(typed.LengthLabel));
        Label1->adjustSize();
    }
    Memo1->appendPlainText(QString::fromStdString(typed.MemoLine));
}

void ConsolePage::Button1Click() {
    Memo1->clear();
}

void ConsolePage::ShowDump(const std::vector<std::string>& lines) {
    Memo1->clear();
    for (const std::string& line : lines) {
        Memo1->appendPlainText(QString::fromStdString(line));
    }
}

void ConsolePage::Button2Click() {
    ShowDump(AdtcListDump(state_));
}
void ConsolePage::Button3Click() {
    ShowDump(ParameterListDump(state_));
}
void ConsolePage::Button6Click() {
    ShowDump(ByteItemsDump(state_));
}
void ConsolePage::Button7Click() {
    ShowDump(WordItemsDump(state_));
}
void ConsolePage::Button8Click() {
    ShowDump(DWordItemsDump(state_));
}
void ConsolePage::Button9Click() {
    ShowDump(SelfTestDump(state_));
}
void ConsolePage::Button10Click() {
    ShowDump(StepDump(state_));
}

} // namespace vx30
