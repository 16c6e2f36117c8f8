#pragma once

#include <QtGlobal>

class QPainter;

namespace vx30 {

struct ServiceReport;

// What every page carries outside its content: the maker's logo and the
// report's name, bar code and time at the top, "Page n of m" at the foot.
void PaintPageFrame(QPainter& painter, const ServiceReport& report, int page, int pages);

// The top of the content area below the page's head, in device units.
qreal ReportContentTop();

} // namespace vx30
