/*
 * Lays out and paints the custom content of each trouble code grid cell. LayoutAdtcCell turns a
 * column, a row and the program state into a small fixed-size record: a fill flag, colours, up to
 * two texts and the lit lamp pictures. It takes the row's strings from BuildAdtcGridRow.
 * DrawAdtcGridCell measures with the painter's current font, asks for that record and replays it
 * between save and restore. Layout needs only font metrics, so it can be worked out without a
 * painter.
 */
#include "draw/AdtcGridCell.h"

#include "platform/CanvasFonts.h"
#include "session/ProgramState.h"

namespace vx30 {

namespace {

// Offsets from the cell's top-left corner; the second line starts 24 pixels below the first.
constexpr int TextInset = 2;      // first line at (L + 2, T + 2)
constexpr int SecondLineTop = 26; // second line at (L + 2, T + 26)
constexpr int LampTop = 22;
// Lamp k sits at x + 30k, so with a cell left of 0 the fourth lamp (k = 3) is at 2 + 90 = 92.
constexpr int LampSpacing = 30;

// No bounds check: Texts holds two entries, and every path in LayoutAdtcCell adds at most two
// texts.
void AddText(AdtcCellLayout& layout, const std::string& text, int x, int y) {
    layout.Texts[layout.TextCount++] = {QString::fromStdString(text), x, y};
}

// Centred in the cell, each half rounded down.
void AddCentredText(AdtcCellLayout& layout, const std::string& text, const CanvasRect& cell,
                    const QFontMetrics& metrics) {
    const QString q = QString::fromStdString(text);
    // Example: left 10 and right 110 give a centre of 60; a text 41 wide gives 20, so x = 40.
    const int x = ((cell.Left + cell.Right) >> 1) - (metrics.horizontalAdvance(q) >> 1);
    const int y = ((cell.Top + cell.Bottom) >> 1) - (metrics.height() >> 1);
    layout.Texts[layout.TextCount++] = {q, x, y};
}

void LayoutHeading(AdtcCellLayout& layout, int column, const CanvasRect& cell) {
    const int x = cell.Left + TextInset;
    // Columns 0 and 1 have no heading text, so their heading cells stay as the grid drew them.
    if (column == 2) {
        AddText(layout, AdtcSpnHeading, x, cell.Top + TextInset);
        AddText(layout, AdtcFmiHeading, x, cell.Top + SecondLineTop);
    } else if (column == 3) {
        AddText(layout, AdtcOccurrenceHeading, x, cell.Top + TextInset);
        AddText(layout, AdtcLampHeading, x, cell.Top + SecondLineTop);
    }
}

} // namespace

QFont AdtcGridFont() {
    RegisterFontSubstitutes();
    return CanvasQFont({"新細明體", 12, AdtcGridColours::Text, false});
}

CanvasRect CellRectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

AdtcCellLayout LayoutAdtcCell(const ProgramState& state, int column, int row,
                              const CanvasRect& cell, const QFontMetrics& metrics) {
    AdtcCellLayout layout;
    // An out-of-range cell gets an empty layout: no fill, no text, no pictures.
    if (column < 0 || column > 3 || row < 0 || row >= AdtcGridRows) {
        return layout;
    }
    if (row == 0) {
        LayoutHeading(layout, column, cell);
        return layout;
    }
    AdtcGridRow texts;
    // No record for this row leaves the cell as the grid drew it.
    if (!BuildAdtcGridRow(texts, state, state.ItemTexts, state.LanguageIndex, row)) {
        return layout;
    }
    // Only the text colour changes; the fill uses FillColour's default, AlertRow.
    if (texts.Highlighted) {
        layout.Fill = true;
        layout.TextColour = AdtcGridColours::AlertText;
    }
    const int x = cell.Left + TextInset;
    switch (column) {
    case 0:
        AddCentredText(layout, texts.Number, cell, metrics);
        break;
    case 1:
        AddCentredText(layout, texts.Hours, cell, metrics);
        break;
    case 2:
        AddText(layout, texts.SpnLine, x, cell.Top + TextInset);
        AddText(layout, texts.FmiLine, x, cell.Top + SecondLineTop);
        break;
    case 3:
        AddText(layout, texts.OccurrenceLine, x, cell.Top + TextInset);
        // Pictures are stored one after another for lit lamps only, but each x comes from the lamp
        // number, so an unlit lamp leaves a gap in its place.
        for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
            if (texts.Lamps[lamp]) {
                layout.Pictures[layout.PictureCount++] = {
                    AdtcFirstLampImage + lamp, x + LampSpacing * lamp, cell.Top + LampTop};
            }
        }
        break;
    }
    return layout;
}

void DrawAdtcGridCell(QPainter& painter, const CanvasRect& cell, int column, int row,
                      const ProgramState& state, const GaugeImageList* imageList24x24) {
    if (!painter.isActive()) {
        return;
    }
    // The metrics come from the painter's own font and device, so the layout is measured exactly
    // as it will be drawn.
    const QFontMetrics metrics(painter.font(), painter.device());
    const AdtcCellLayout layout = LayoutAdtcCell(state, column, row, cell, metrics);
    painter.save();
    if (layout.Fill) {
        painter.fillRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top,
                         QColor(layout.FillColour));
    }
    painter.setPen(QColor(layout.TextColour));
    for (int i = 0; i < layout.TextCount; ++i) {
        const AdtcCellText& text = layout.Texts[i];
        // Layout Y is the top of the text, while drawText takes the baseline, hence the added
        // ascent.
        painter.drawText(text.X, text.Y + metrics.ascent(), text.Text);
    }
    for (int i = 0; i < layout.PictureCount; ++i) {
        const AdtcCellPicture& picture = layout.Pictures[i];
        // A null list, or an index past its end, draws no picture.
        if (imageList24x24 != nullptr && picture.Index < static_cast<int>(imageList24x24->size())) {
            painter.drawImage(picture.X, picture.Y, (*imageList24x24)[picture.Index]);
        }
    }
    // Undoes the pen change made for the text colour.
    painter.restore();
}

} // namespace vx30
