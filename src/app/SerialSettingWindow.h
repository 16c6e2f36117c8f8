#pragma once

#include "app/WindowContext.h"

#include "platform/LinePort.h"
#include "serial/RxRing.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx30 {

class ShapeLamp;
class UpDownControl;

// The RS-232 Setting window: the port, the slave address, and the connect
// button that has the session open the port and start the link.
class TRS232SettingForm : public QDialog {
    Q_OBJECT
public:
    explicit TRS232SettingForm(const WindowContext& context, QWidget* parent = nullptr);

    // The port the link talks through; closed until a connect succeeds.
    LinePort& Port() { return context_.Session.Port(); }

    // The connect button shows its connected picture.
    bool Connected() const { return connectImage_ != 0; }
    int ConnectImageIndex() const { return connectImage_; }

    // Puts a port path into the port box, as if typed.
    void SelectPortName(const QString& path);

    void FormShow();
    void ConnectButtomClick();
    void But_ExitClick();
    void Edit1Change();

    // Closes the port and puts the window and the link back to idle with
    // the red lamp of a failed or lost connection.
    void CloseSerialPort();

    // Closes the port handle and nothing else.
    void ClosePortHandle();

    // Reads what has arrived into the window's own ring; a failed read
    // closes the port.
    void RC_Data();
    // Writes the bytes; a failed write closes the port.
    void SD_Data(const uint8_t* bytes, int32_t n);
    const RxRing& StandAloneRing() const { return ring_; }

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QComboBox* SelectPort;
    QLabel* Label2;
    QComboBox* ComboBox2;
    QLabel* Label3;
    QComboBox* ComboBox3;
    QLabel* Label4;
    QComboBox* ComboBox4;
    QLabel* Label5;
    QComboBox* ComboBox5;
    QLabel* Label6;
    QComboBox* ComboBox6;
    QLabel* Label7;
    QLineEdit* Edit1;
    UpDownControl* UpDown1;
    QLabel* Label8;
    QLineEdit* Edit2;
    UpDownControl* UpDown2;
    QLabel* Label9;
    QLineEdit* Edit3;
    UpDownControl* UpDown3;
    ShapeLamp* ConnectState;
    QPushButton* ConnectButtom;
    QPushButton* But_Exit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListPortsIntoBox();
    void SetConnectImage(int index);
    void SetIdle(const QColor& lamp);
    void UpDown1Changing(int position);

    const WindowContext& context_;
    RxRing ring_;
    int connectImage_ = 0;
    bool typing_ = false;
};

} // namespace vx30
