#include "report/ReportPageFrame.h"

#include "report/ReportStyle.h"
#include "report/ServiceReport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

namespace vx30 {

namespace {

// The band at the top of every page: the maker's logo and the report's
// name beside it, a rule under both.
constexpr double BandTopMm = 9.0;
constexpr double LogoHeightMm = 8.0;
constexpr double LogoAspect = 287.0 / 60.0; // of the logo's drawing
constexpr double BandRuleMm = BandTopMm + LogoHeightMm + 1.5;
constexpr double ContentTopMm = BandRuleMm + 4.0;
constexpr double FooterMm = ReportPageHeightMm - 10.0;

} // namespace

qreal ReportContentTop() {
    return Mm(ContentTopMm);
}

void PaintPageFrame(QPainter& painter, const ServiceReport& report, int page, int pages) {
    const ReportFonts fonts(report.LanguageIndex);
    const qreal left = Mm(ReportMarginMm);
    const qreal right = Mm(ReportPageWidthMm - ReportMarginMm);

    QSvgRenderer logo(QStringLiteral(":/icons/misc/logo.svg"));
    if (logo.isValid()) {
        logo.render(&painter,
                    QRectF(left, Mm(BandTopMm), Mm(LogoHeightMm * LogoAspect), Mm(LogoHeightMm)));
    }
    const QFontMetricsF small(fonts.Small, painter.device());
    painter.setFont(fonts.Small);
    painter.setPen(ReportColours::Label);
    const QString band = QString::fromStdString(report.Texts[ReportText::Title] + "  \u00b7  " +
                                                report.BarcodeNo + "  \u00b7  " + report.MadeAt);
    painter.drawText(QPointF(right - small.horizontalAdvance(band),
                             Mm(BandTopMm + LogoHeightMm) - small.descent()),
                     band);
    DrawRule(painter, left, right, Mm(BandRuleMm), ReportColours::Rule, 0.3);

    const QString number = QString::fromStdString(report.Texts[ReportText::Page])
                               .replace(QStringLiteral("%1"), QString::number(page))
                               .replace(QStringLiteral("%2"), QString::number(pages));
    painter.drawText(QPointF((left + right - small.horizontalAdvance(number)) / 2, Mm(FooterMm)),
                     number);
}

} // namespace vx30
