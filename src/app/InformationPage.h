#pragma once

#include "app/PicturePage.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace vx30 {

struct IdentityTexts;

// The "VX-30 Infomation" page: the controller's firmware version, bar-code
// number and device address.
class InformationPage : public PicturePage {
    Q_OBJECT
public:
    explicit InformationPage(QWidget* parent = nullptr);

    // Puts the three texts into their boxes.
    void ShowIdentity(const IdentityTexts& identity);

    QGroupBox* VX30_Info;
    QLabel* FirmwareVersion_L;
    QLabel* BarcodeNo_L;
    QLabel* DeviceAddress_L;
    QLineEdit* FirmwareVersion;
    QLineEdit* BarcodeNo;
    QLineEdit* DeviceAddress;
};

} // namespace vx30
