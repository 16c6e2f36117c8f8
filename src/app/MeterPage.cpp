#include "app/MeterPage.h"

#include "app/ClickableImage.h"

#include <QLabel>
#include <QRect>

namespace vx30 {

namespace {
// Places of GaugeImage01 .. GaugeImage16 on the page.
constexpr QRect GaugeImagePlaces[GaugeCount] = {
    {251, 207, 242, 196}, {251, 409, 166, 197}, {499, 260, 259, 144}, {499, 110, 259, 144},
    {251, 91, 242, 109},  {3, 91, 242, 109},    {423, 410, 167, 197}, {596, 410, 162, 197},
    {3, 409, 242, 197},   {764, 260, 242, 109}, {499, 3, 259, 101},   {3, 206, 242, 197},
    {764, 375, 242, 109}, {764, 3, 242, 101},   {764, 110, 242, 144}, {764, 490, 242, 117},
};
} // namespace

MeterPage::MeterPage(QWidget* parent) : PicturePage("BkImg01", parent) {
    Background()->setToolTip("ADTC Message");
    ADTCImage = new ClickableImage(this);
    ADTCImage->setObjectName("ADTCImage");
    ADTCImage->setGeometry(3, 3, 490, 82);
    ADTCImage->setToolTip("ADTC Message");
    connect(ADTCImage, &ClickableImage::clicked, this, &PicturePage::backgroundClicked);
    for (int k = 0; k < GaugeCount; ++k) {
        QLabel* image = new QLabel(this);
        image->setObjectName(QString("GaugeImage%1").arg(k + 1, 2, 10, QChar('0')));
        image->setGeometry(GaugeImagePlaces[k]);
        GaugeImages[k] = image;
    }
}

void MeterPage::SetGaugeHints(const std::array<QString, GaugeCount>& hints) {
    for (int k = 0; k < GaugeCount; ++k) {
        GaugeImages[k]->setToolTip(hints[k]);
    }
}

} // namespace vx30
