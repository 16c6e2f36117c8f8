#include "report/ReportPdf.h"

#include "report/ReportPageFrame.h"
#include "report/ReportSections.h"
#include "report/ReportStyle.h"
#include "report/ServiceReport.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace vx30 {

QByteArray ServiceReportPdf(const ServiceReport& report, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        error = "cannot open a buffer for the PDF document";
        return {};
    }
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setResolution(ReportDotsPerInch);
    writer.setCreator(QStringLiteral("VX-30 Remote Display"));
    writer.setTitle(QString::fromStdString(report.Texts[ReportText::Title] + " " +
                                           report.BarcodeNo + " " + report.MadeAt));

    const QRectF content(Mm(ReportMarginMm), ReportContentTop(),
                         Mm(ReportPageWidthMm - 2 * ReportMarginMm),
                         Mm(ReportPageHeightMm - ReportBottomMm) - ReportContentTop());
    ReportFlow flow(content);
    AddReportSections(flow, report, &writer);
    const std::vector<std::vector<PlacedBlock>> pages = flow.Paginate();

    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "cannot start the PDF document";
        return {};
    }
    // The program's pictures are pixel drawings: a lossy encoding would
    // smear their edges and text.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0 && !writer.newPage()) {
            error = "cannot start page " + std::to_string(page + 1) + " of the PDF document";
            return {};
        }
        PaintPageFrame(painter, report, static_cast<int>(page + 1), static_cast<int>(pages.size()));
        for (const PlacedBlock& placed : pages[page]) {
            painter.save();
            if (placed.Block->Paint) {
                placed.Block->Paint(painter, placed.Place);
            }
            painter.restore();
        }
    }
    if (!painter.end()) {
        error = "cannot finish the PDF document";
        return {};
    }
    return bytes;
}

} // namespace vx30
