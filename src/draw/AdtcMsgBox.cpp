/*
 * Draws the meter page's trouble code message box on a Canvas and drives its refresh.
 * InitAdtcMsgBox must run first: it binds the canvas, sets the font and fixes the text positions,
 * and both the drawing call and the refresh call do nothing while BoxImage is null. On each
 * refresh, NextAdtcBoxStep reads the tables and the AdtcBoxShown flag and picks one of three
 * steps: redraw alerting after rebuilding the texts, draw idle, or leave the box. The refresh also
 * tells the window which cursor to show.
 */
#include "draw/AdtcMsgBox.h"

#include "views/AdtcAlert.h"

namespace vx30 {

namespace {
// The SPN and FMI lines keep as much room from the right border as from the
// left; the hours line stops short of the first lamp.
constexpr int TextMargin = 6;
// The lamps begin 124 pixels left of the right border, 30 apart, so the fourth lamp starts at
// Right - 34.
constexpr int LampsFromRight = 124;

void TextOutWithin(Canvas& image, int x, int y, const std::string& line, int right) {
    // The text may use right - x pixels; ElidedText shortens anything wider.
    image.TextOut(x, y, image.ElidedText(QString::fromStdString(line), right - x));
}
} // namespace

void InitAdtcMsgBox(TADTC_MsgBox& box, Canvas& image) {
    box.BoxImage = &image;
    box.BoxRect = image.ClipRect();
    box.FontSize = 12;
    box.FontName = "Arial";
    CanvasFont font = image.Font();
    font.Name = box.FontName;
    font.Size = box.FontSize;
    font.Bold = false;
    image.SetFont(font);

    const CanvasRect& r = box.BoxRect;
    const int halfHeight = image.TextHeight(std::string("A")) / 2;
    const int line = (r.Bottom - r.Top - 8) / 6;
    // The hours line starts at Left + 32, to the right of the 24-pixel sign drawn at Left + 4.
    box.HoursX = static_cast<int16_t>(r.Left + 32);
    box.HoursY = static_cast<int16_t>(r.Top + 4 + line - halfHeight);
    box.SpnX = static_cast<int16_t>(r.Left + 6);
    box.SpnY = static_cast<int16_t>(r.Top + 4 + 3 * line - halfHeight);
    box.FmiX = static_cast<int16_t>(r.Left + 6);
    box.FmiY = static_cast<int16_t>(r.Top + 4 + 5 * line - halfHeight);
}

bool DrawAdtcMsgBox(TADTC_MsgBox& box, bool alerting, const TADTC_StringInfo& info,
                    const GaugeImageList* imageList24x24) {
    if (box.BoxImage == nullptr) {
        return false;
    }
    Canvas& image = *box.BoxImage;
    const CanvasRect& r = box.BoxRect;
    box.BackColor = alerting ? AdtcBoxColours::Alerting : AdtcBoxColours::Idle;

    image.SetPen(AdtcBoxColours::Navy, 1);
    image.SetBrush(box.BackColor);
    // The box is filled inside its border first, then FrameRect draws the navy border over the
    // outer edge.
    image.Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    image.SetBrush(AdtcBoxColours::Navy);
    image.FrameRect(r);
    DrawImageListPicture(image, imageList24x24, AdtcSignImage, r.Left + 4, r.Top + 4);

    if (alerting) {
        image.SetBrush(box.BackColor);
        image.SetFont({box.FontName, box.FontSize, AdtcBoxColours::Text, false});
        // Lamp k uses image AdtcFirstLampImage + k, in this order: protect, amber, red,
        // malfunction.
        const uint8_t lamps[AdtcLampCount] = {info.ProtectLamp, info.AmberLamp, info.RedLamp,
                                              info.MilLamp};
        for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
            if (lamps[lamp] != 0) {
                DrawImageListPicture(image, imageList24x24, AdtcFirstLampImage + lamp,
                                     r.Right - LampsFromRight + 30 * lamp, r.Top + 4);
            }
        }
        // The hours line must stop TextMargin short of the first lamp so it never runs under the
        // lamp pictures.
        TextOutWithin(image, box.HoursX, box.HoursY, info.HoursLine,
                      r.Right - LampsFromRight - TextMargin);
        TextOutWithin(image, box.FmiX, box.FmiY, info.FmiLine, r.Right - TextMargin);
        TextOutWithin(image, box.SpnX, box.SpnY, info.SpnLine, r.Right - TextMargin);
    }
    image.Repaint();
    return true;
}

std::string AdtcBoxToolTip(const TADTC_StringInfo& info) {
    std::string tip;
    // Example: hours "A", SPN empty and FMI "C" give "A\nC"; all empty gives an empty tip.
    for (const std::string* line : {&info.HoursLine, &info.SpnLine, &info.FmiLine}) {
        if (line->empty()) {
            continue;
        }
        if (!tip.empty()) {
            tip += '\n';
        }
        tip += *line;
    }
    return tip;
}

AdtcCursor AdtcMsgBoxRefresh(TADTC_MsgBox& box, TADTC_StringInfo& info, bool& AdtcBoxShown,
                             const LiveTables& tables, const ItemTextGrid& itemTexts,
                             uint8_t LanguageIndex, const GaugeImageList* imageList24x24) {
    if (box.BoxImage == nullptr) {
        return AdtcCursor::Unchanged; // not set up: keep the flag for the first real refresh
    }
    switch (NextAdtcBoxStep(tables, AdtcBoxShown)) {
    case AdtcBoxStep::DrawAlerting:
        // Info is rebuilt only on alerting steps; the idle draw shows no text, so stale info does
        // no harm.
        BuildAdtcStringInfo(info, tables, itemTexts, LanguageIndex);
        DrawAdtcMsgBox(box, true, info, imageList24x24);
        return AdtcCursor::HandPoint;
    case AdtcBoxStep::DrawIdle:
        DrawAdtcMsgBox(box, false, info, imageList24x24);
        return AdtcCursor::Default;
    case AdtcBoxStep::Leave:
        break;
    }
    return AdtcCursor::Unchanged;
}

} // namespace vx30
