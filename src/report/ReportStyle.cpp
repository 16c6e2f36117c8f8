#include "report/ReportStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vx30 {

namespace {

// A Ming face in each script's own forms, Taiwan's for Traditional and the
// mainland's for Simplified, for any character WenQuanYi lacks.
QString MingFace(uint8_t LanguageIndex) {
    return LanguageIndex == 2 ? QStringLiteral("AR PL UMing CN") : QStringLiteral("AR PL UMing TW");
}

// Lays the text out in lines of `width`, breaking at words, and inside a
// word only when it is longer than a line (a bar code, a path); returns the
// height. Measuring and drawing share it, so a block is exactly as tall as
// what is drawn in it.
qreal LayOut(QTextLayout& layout, QPaintDevice* device, qreal width, int alignment) {
    QTextOption option(static_cast<Qt::Alignment>(alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = qMax<qreal>(0, QFontMetricsF(layout.font(), device).leading());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height() + leading;
    }
    layout.endLayout();
    return height;
}

// A text layout breaks lines only at its own separator.
QString WithLineSeparators(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

QFont ReportFont(uint8_t LanguageIndex, double points, bool bold) {
    // A list of families takes no substitutes of its own: Arial's stand-ins
    // (RegisterFontSubstitutes) are named in it. Chinese comes in
    // WenQuanYi's sans, which matches them and takes a bold weight on
    // paper; the Ming faces have none.
    QStringList families = {QStringLiteral("Arial")};
    families += QFont::substitutes(QStringLiteral("Arial"));
    families += {QStringLiteral("WenQuanYi Micro Hei"), MingFace(LanguageIndex)};
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

ReportFonts::ReportFonts(uint8_t language)
    : Title(ReportFont(language, 20, true)), Label(ReportFont(language, 9)),
      Value(ReportFont(language, 10.5)), Banner(ReportFont(language, 10)),
      Heading(ReportFont(language, 12.5, true)), Aside(ReportFont(language, 9.5)),
      TableHead(ReportFont(language, 8.5, true)), TableBody(ReportFont(language, 9)),
      Caption(ReportFont(language, 9, true)), Notes(ReportFont(language, 10)),
      Small(ReportFont(language, 8)) {}

void DrawRule(QPainter& painter, qreal left, qreal right, qreal y, const QColor& colour,
              double widthMm) {
    painter.setPen(QPen(colour, Mm(widthMm)));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

QImage SharpPicture(const QImage& image, qreal width) {
    if (image.isNull()) {
        return image;
    }
    const double inches = width / ReportDotsPerInch;
    const int factor =
        std::max(1, static_cast<int>(std::ceil(PrintPixelsPerInch * inches / image.width())));
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

qreal WrappedHeight(const QFont& font, QPaintDevice* device, qreal width, const QString& text) {
    if (text.isEmpty()) {
        return QFontMetricsF(font, device).height();
    }
    QTextLayout layout(WithLineSeparators(text), font, device);
    return LayOut(layout, device, width, 0);
}

std::vector<QString> SplitWrapped(const QFont& font, QPaintDevice* device, qreal width,
                                  const QString& text, qreal maxHeight) {
    const QString laidOut = WithLineSeparators(text);
    QTextLayout layout(laidOut, font, device);
    LayOut(layout, device, width, 0);
    std::vector<QString> parts;
    int start = 0;
    qreal top = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() + line.height() - top > maxHeight && line.textStart() > start) {
            parts.push_back(laidOut.mid(start, line.textStart() - start));
            start = line.textStart();
            top = line.y();
        }
    }
    parts.push_back(laidOut.mid(start));
    return parts;
}

void DrawWrapped(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour,
                 const QString& text, int alignment) {
    QTextLayout layout(WithLineSeparators(text), font, painter.device());
    LayOut(layout, painter.device(), rect.width(), alignment);
    painter.setPen(colour);
    layout.draw(&painter, rect.topLeft());
}

} // namespace vx30
