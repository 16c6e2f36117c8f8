#include "app/InformationPage.h"

#include "views/ItemTexts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vx30 {

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int x, int y) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, 153, 24);
    box->setReadOnly(true);
    return box;
}
} // namespace

InformationPage::InformationPage(QWidget* parent) : PicturePage("BImg05", parent) {
    VX30_Info = new QGroupBox("VX-30 Information", this);
    VX30_Info->setObjectName("VX30_Info");
    VX30_Info->setGeometry(24, 24, 361, 165);
    FirmwareVersion_L = MakeLabel(VX30_Info, "FirmwareVersion_L", "Firmware Version", 18, 41);
    BarcodeNo_L = MakeLabel(VX30_Info, "BarcodeNo_L", "Barcode No", 18, 77);
    DeviceAddress_L = MakeLabel(VX30_Info, "DeviceAddress_L", "Device Address", 18, 113);
    QPalette black = FirmwareVersion_L->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    FirmwareVersion_L->setPalette(black);
    FirmwareVersion = MakeBox(VX30_Info, "FirmwareVersion", 180, 37);
    BarcodeNo = MakeBox(VX30_Info, "BarcodeNo", 180, 73);
    DeviceAddress = MakeBox(VX30_Info, "DeviceAddress", 180, 109);
}

void InformationPage::ShowIdentity(const IdentityTexts& identity) {
    FirmwareVersion->setText(QString::fromStdString(identity.FirmwareVersion));
    BarcodeNo->setText(QString::fromStdString(identity.BarcodeNo));
    DeviceAddress->setText(QString::fromStdString(identity.DeviceAddress));
}

} // namespace vx30
