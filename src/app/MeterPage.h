#pragma once

#include "app/PicturePage.h"

#include <QString>

#include <array>

class QLabel;

namespace vx30 {

class ClickableImage;

constexpr int GaugeCount = 16;

// The "Meter" page: sixteen gauge images and the trouble-code box over the
// background. A click on the box is reported like a click on the background.
class MeterPage : public PicturePage {
    Q_OBJECT
public:
    explicit MeterPage(QWidget* parent = nullptr);

    // Tool tips of GaugeImage01 .. GaugeImage16, in that order.
    void SetGaugeHints(const std::array<QString, GaugeCount>& hints);

    ClickableImage* ADTCImage;
    std::array<QLabel*, GaugeCount> GaugeImages{};
};

} // namespace vx30
