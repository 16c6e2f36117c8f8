#include "app/CoverPicturePage.h"

#include <QPushButton>

namespace vx30 {

namespace {
QPushButton* MakeButton(QWidget* page, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}
} // namespace

CoverPicturePage::CoverPicturePage(QWidget* parent) : PicturePage("BkImg06", parent) {
    LoadPicture = MakeButton(this, "LoadPicture", "Load Picture", QRect(56, 21, 145, 44));
    DownloadPicture =
        MakeButton(this, "DownloadPicture", "Download Picture", QRect(444, 96, 161, 44));
    UploadPicture = MakeButton(this, "UploadPicture", "Upload Picture", QRect(444, 161, 161, 44));
    DefaultPicture =
        MakeButton(this, "DefaultPicture", "Default Picture", QRect(444, 225, 161, 44));
    CancelAction = MakeButton(this, "CancelAction", "Cancel Action", QRect(444, 315, 161, 44));
    QPalette red = CancelAction->palette();
    red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    CancelAction->setPalette(red);
}

} // namespace vx30
