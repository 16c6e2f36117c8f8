#pragma once

#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"
#include "views/AdtcTexts.h"

#include <cstdint>
#include <string>

namespace vx30 {

struct LiveTables;

namespace AdtcBoxColours {
constexpr QRgb Navy = Rgb(0, 0, 128);
constexpr QRgb Alerting = Rgb(255, 0, 0);
constexpr QRgb Idle = Rgb(255, 255, 255);
constexpr QRgb Text = Rgb(255, 255, 0);
} // namespace AdtcBoxColours

// The meter page's trouble code message box: white while all is well, red
// with the newest code's three text lines and lit lamps while the controller
// signals a new code.
struct TADTC_MsgBox {
    Canvas* BoxImage = nullptr; // not owned
    int16_t HoursX = 0;         // top-left of the hours and occurrence line
    int16_t HoursY = 0;
    int16_t FmiX = 0; // of the FMI line
    int16_t FmiY = 0;
    int16_t SpnX = 0; // of the SPN name line
    int16_t SpnY = 0;
    CanvasRect BoxRect; // the image's whole drawing area
    int32_t FontSize = 12;
    std::string FontName = "Arial";
    QRgb BackColor = AdtcBoxColours::Idle;
};

// Binds the box to its image and works out the three text lines, a sixth of
// the box's height (less 8) apart, centred on their rows by half the height
// of "A". Gives the image's canvas the box's font, regular.
void InitAdtcMsgBox(TADTC_MsgBox& box, Canvas& image);

// Draws the box idle (alerting false) or red with the texts and lamps of
// `info`, then repaints. A line too long for the box is cut with "…" inside
// its border (the hours line before the lamps); AdtcBoxToolTip has it whole.
// The trouble code sign and the lamps come from imageList24x24 (none when
// null). False when InitAdtcMsgBox has not run.
bool DrawAdtcMsgBox(TADTC_MsgBox& box, bool alerting, const TADTC_StringInfo& info,
                    const GaugeImageList* imageList24x24);

// The box's texts whole, one line each (hours, SPN, FMI; empty ones left
// out), for the tool tip of an alerting box.
std::string AdtcBoxToolTip(const TADTC_StringInfo& info);

// What the window does with the mouse cursor over the box after a refresh.
enum class AdtcCursor {
    Unchanged,
    HandPoint, // the box alerts: a click opens the trouble code page
    Default,   // the alert has ended
};

// The message box refresh step of each meter page (or demo) tick: while the
// alert (parameter 29) is not 0 it rebuilds `info` and draws the box
// alerting every time; the first time after the alert has gone it draws the
// box idle once; otherwise it leaves the box alone. AdtcBoxShown remembers
// whether the box was last drawn alerting. Nothing happens before
// InitAdtcMsgBox.
AdtcCursor AdtcMsgBoxRefresh(TADTC_MsgBox& box, TADTC_StringInfo& info, bool& AdtcBoxShown,
                             const LiveTables& tables, const ItemTextGrid& itemTexts,
                             uint8_t LanguageIndex, const GaugeImageList* imageList24x24);

} // namespace vx30
