#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx30 {

struct ProgramState;

// The hidden diagnostics page: a typed request frame goes into the
// program's transmit frame, and the live tables and the link's step
// variables can be listed.
class ConsolePage : public QWidget {
    Q_OBJECT
public:
    explicit ConsolePage(ProgramState& state, QWidget* parent = nullptr);

    void Button5Click();  // "Sent": build the typed frame
    void Button1Click();  // "Clear"
    void Button2Click();  // "Show ADTC Message"
    void Button3Click();  // "Show Parameter List"
    void Button6Click();  // "Show J1939 Byte Item"
    void Button7Click();  // "Show J1939 Word Item"
    void Button8Click();  // "Show J1939 DWord Item"
    void Button9Click();  // "Show Self Test Info"
    void Button10Click(); // "Show Step"

    QLineEdit* Edit1;
    QPushButton* Button5;
    QLabel* Label1;
    QPushButton* Button1;
    QPlainTextEdit* Memo1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button10;
    QLineEdit* Edit2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QCheckBox* CheckBox1;

private:
    void ShowDump(const std::vector<std::string>& lines);

    ProgramState& state_;
};

} // namespace vx30
