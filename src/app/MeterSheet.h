#pragma once

#include "app/PicturePage.h"
#include "draw/MeterPage.h"

#include <QString>

#include <array>

namespace vx30 {

class CanvasView;
struct ProgramState;

// The "Meter" page: sixteen program-drawn gauges and the trouble-code box
// over the background. A click on the box is reported like a click on the
// background.
class MeterSheet : public PicturePage {
    Q_OBJECT
public:
    explicit MeterSheet(QWidget* parent = nullptr);

    // Lays out and draws every gauge, then puts each at 0. Run once at start.
    void SetupAndReset();

    // Feeds the gauges and the trouble-code box from the live tables. While
    // the box alerts, its tool tip holds its texts whole.
    void Refresh(const ProgramState& state);

    // Tool tips of GaugeImage01 .. GaugeImage16, in that order.
    void SetGaugeHints(const std::array<QString, MeterGaugeCount>& hints);

    // The drawing state of the page's pictures.
    const MeterPage& Drawing() const { return drawing_; }

    CanvasView* ADTCImage;
    std::array<CanvasView*, MeterGaugeCount> GaugeImages{};

private:
    void ShowAdtcHint(const QString& hint);

    MeterPage drawing_;
};

} // namespace vx30
