#pragma once

#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"
#include "views/AdtcTexts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace vx30 {

struct ProgramState;

namespace AdtcGridColours {
constexpr QRgb AlertRow = Rgb(255, 32, 32);
constexpr QRgb AlertText = Rgb(255, 255, 0);
constexpr QRgb Text = Rgb(0, 0, 0);
} // namespace AdtcGridColours

// The trouble code grid's font: 新細明體, 16 pixels high.
QFont AdtcGridFont();

// A widget's cell rectangle in the canvas convention (right and bottom
// exclusive).
CanvasRect CellRectOf(const QRect& rect);

// What the program draws into one trouble code grid cell on top of what the
// grid drew: an optional fill, up to two texts (top-left of each text's
// cell) and up to four lamp pictures of ImageList24x24.
struct AdtcCellText {
    QString Text;
    int X = 0;
    int Y = 0;
};

struct AdtcCellPicture {
    int Index = 0;
    int X = 0;
    int Y = 0;
};

struct AdtcCellLayout {
    bool Fill = false; // fill the whole cell with FillColour first
    QRgb FillColour = AdtcGridColours::AlertRow;
    QRgb TextColour = AdtcGridColours::Text;
    AdtcCellText Texts[2];
    int TextCount = 0;
    AdtcCellPicture Pictures[AdtcLampCount];
    int PictureCount = 0;
};

// The layout of cell (column, row) with the rectangle `cell`, texts measured
// with `metrics` (the grid's font). Row 0 gets the headings of columns 2 and
// 3; rows 1..100 the record AdtcEntryIndexForRow picks, or nothing when the
// controller holds no records or that entry is empty. Nothing for any other
// column or row.
AdtcCellLayout LayoutAdtcCell(const ProgramState& state, int column, int row,
                              const CanvasRect& cell, const QFontMetrics& metrics);

// The grid's cell-drawing handler, run after the grid has drawn the cell its
// usual way: draws the layout above with the painter's current font, which
// the grid sets to AdtcGridFont(). Lamp pictures come from imageList24x24
// (none when null). The painter's state is left as it was.
void DrawAdtcGridCell(QPainter& painter, const CanvasRect& cell, int column, int row,
                      const ProgramState& state, const GaugeImageList* imageList24x24);

} // namespace vx30
