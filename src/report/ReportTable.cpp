#include "report/ReportTable.h"

#include "draw/ImageLists.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vx30 {

namespace {

constexpr double CellPaddingMm = 1.4;

// The lit lamps of a trouble code side by side, in the legend's order,
// centred on the row's first line of text.
void DrawLamps(QPainter& painter, const LampPictures& pictures, const QRectF& cell,
               const std::array<bool, AdtcLampCount>& lit, qreal lineHeight) {
    const qreal side = Mm(LampSideMm);
    const qreal top = cell.top() + (lineHeight - side) / 2;
    qreal left = cell.left();
    for (size_t lamp = 0; lamp < lit.size(); ++lamp) {
        if (lit[lamp] && pictures[lamp]->isValid()) {
            pictures[lamp]->render(&painter, QRectF(left, top, side, side));
            left += side + Mm(0.8);
        }
    }
}

ReportBlock TableRow(QPaintDevice* device, const ReportFonts& fonts, const LampPictures& lamps,
                     const std::vector<qreal>& widths, const std::vector<int>& alignments,
                     const std::vector<TableCell>& cells, bool head) {
    const QFont font = head ? fonts.TableHead : fonts.TableBody;
    const qreal padding = Mm(CellPaddingMm);
    qreal inner = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const qreal cellHeight =
            cells[i].IsLamps ? Mm(LampSideMm)
                             : WrappedHeight(font, device, widths[i] - 2 * padding, cells[i].Text);
        inner = std::max(inner, cellHeight);
    }
    ReportBlock block;
    block.Height = inner + 2 * padding;
    block.Paint = [widths, alignments, cells, head, font, padding, lamps](QPainter& painter,
                                                                          const QRectF& place) {
        if (head) {
            painter.fillRect(place, ReportColours::HeaderFill);
        }
        qreal x = place.left();
        for (size_t i = 0; i < cells.size(); ++i) {
            const QRectF cell(x + padding, place.top() + padding, widths[i] - 2 * padding,
                              place.height() - 2 * padding);
            if (cells[i].IsLamps) {
                DrawLamps(painter, lamps, cell, cells[i].Lamps,
                          QFontMetricsF(font, painter.device()).height());
            } else {
                DrawWrapped(painter, cell, font, ReportColours::Text, cells[i].Text, alignments[i]);
            }
            x += widths[i];
        }
        DrawRule(painter, place.left(), place.right(), place.bottom(),
                 head ? ReportColours::Rule : ReportColours::Grid, head ? 0.3 : 0.2);
    };
    return block;
}

} // namespace

LampPictures LoadLampPictures() {
    const std::vector<QString> files = ImageList24x24Files();
    LampPictures pictures;
    for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
        const size_t index = static_cast<size_t>(AdtcFirstLampImage + lamp);
        pictures[static_cast<size_t>(lamp)] =
            std::make_shared<QSvgRenderer>(index < files.size() ? files[index] : QString());
    }
    return pictures;
}

void AddTable(ReportFlow& flow, QPaintDevice* device, const ReportFonts& fonts,
              const LampPictures& lamps, const std::vector<TableColumn>& columns,
              const std::vector<TableCell>& head, const std::vector<std::vector<TableCell>>& rows) {
    double totalMm = 0;
    for (const TableColumn& column : columns) {
        totalMm += column.WidthMm;
    }
    std::vector<qreal> widths;
    std::vector<int> alignments;
    for (const TableColumn& column : columns) {
        widths.push_back(flow.Width() * column.WidthMm / totalMm);
        alignments.push_back(column.Alignment);
    }
    auto headBlock = std::make_shared<ReportBlock>(
        TableRow(device, fonts, lamps, widths, alignments, head, true));
    headBlock->KeepWithNext = true;
    flow.Add(*headBlock);
    for (const std::vector<TableCell>& row : rows) {
        ReportBlock block = TableRow(device, fonts, lamps, widths, alignments, row, false);
        block.RepeatedHead = headBlock;
        flow.Add(std::move(block));
    }
}

} // namespace vx30
