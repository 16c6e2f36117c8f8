#include "app/PicturePage.h"

#include "app/ClickableImage.h"
#include "draw/ImageLists.h"

#include <QPixmap>

namespace vx30 {

PicturePage::PicturePage(const char* backgroundName, QWidget* parent)
    : QWidget(parent), background_(new ClickableImage(this)) {
    // The page can be a few pixels larger than its picture; the rest takes
    // the window's colour instead of the page control's white.
    setAutoFillBackground(true);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(green);
    background_->setObjectName(backgroundName);
    background_->setGeometry(0, 0, PageWidth, PageHeight);
    background_->setPixmap(QPixmap::fromImage(PageBackground()));
    connect(background_, &ClickableImage::clicked, this, &PicturePage::backgroundClicked);
}

} // namespace vx30
