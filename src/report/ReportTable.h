#pragma once

#include "report/ReportFlow.h"
#include "report/ReportStyle.h"
#include "views/AdtcTexts.h"

#include <QString>
#include <QSvgRenderer>

#include <array>
#include <memory>
#include <vector>

class QPaintDevice;

namespace vx30 {

// A table column: its share of the content width (in millimetres of a
// 180 mm wide page) and how its texts align.
struct TableColumn {
    double WidthMm;
    int Alignment;
};

// A table cell: a text, or the four lamps of a trouble code.
struct TableCell {
    QString Text;
    std::array<bool, AdtcLampCount> Lamps{};
    bool IsLamps = false;
};

// The four lamp pictures of the trouble code page, drawn as vectors.
using LampPictures = std::array<std::shared_ptr<QSvgRenderer>, AdtcLampCount>;
LampPictures LoadLampPictures();

constexpr double LampSideMm = 4.2;

// A table as blocks of the flow: its head, then a block per row, each row
// as tall as its tallest cell; a row that moves to a new page brings the
// head along.
void AddTable(ReportFlow& flow, QPaintDevice* device, const ReportFonts& fonts,
              const LampPictures& lamps, const std::vector<TableColumn>& columns,
              const std::vector<TableCell>& head, const std::vector<std::vector<TableCell>>& rows);

} // namespace vx30
