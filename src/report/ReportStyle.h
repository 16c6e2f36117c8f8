#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;
class QPainter;

namespace vx30 {

// The look of the service report: A4 portrait, its margins, fonts and
// colours. Lengths are in device units of the PDF writer, made from
// millimetres with Mm().

constexpr int ReportDotsPerInch = 600;
constexpr double ReportPageWidthMm = 210.0;
constexpr double ReportPageHeightMm = 297.0;
constexpr double ReportMarginMm = 15.0;
constexpr double ReportBottomMm = 18.0; // room for the page number below the content

inline qreal Mm(double millimetres) {
    return millimetres * ReportDotsPerInch / 25.4;
}

// The program's pictures are pixel drawings. On paper each pixel becomes a
// square of whole pixels of the picture handed to the PDF, enough of them
// for at least this many to the inch, so that no viewer or printer blurs
// their edges; no more, as each one costs time to compress.
constexpr double PrintPixelsPerInch = 300;

namespace ReportColours {
inline const QColor Text(0, 0, 0);
inline const QColor Label(90, 90, 90);
inline const QColor Heading(0, 0, 128); // the navy of the program's trouble code box
inline const QColor Rule(160, 160, 160);
inline const QColor Grid(205, 205, 205);
inline const QColor HeaderFill(232, 236, 232);
inline const QColor NoteFill(255, 248, 214);
inline const QColor NoteBorder(214, 160, 0);
inline const QColor Due(200, 0, 0);
} // namespace ReportColours

// The report's face in a language: Arial's stand-in for Latin text and
// figures, and Chinese faces whose glyphs are embedded for the rest (in
// English too, for notes typed in Chinese).
QFont ReportFont(uint8_t LanguageIndex, double points, bool bold = false);

// Height of text wrapped at words (and anywhere in a word too long for the
// line) into `width`, in the font as set on a painter of `device`.
qreal WrappedHeight(const QFont& font, QPaintDevice* device, qreal width, const QString& text);

// The text cut into parts that each wrap into `width` no taller than
// maxHeight, cut between lines; one part (maybe empty) at least.
std::vector<QString> SplitWrapped(const QFont& font, QPaintDevice* device, qreal width,
                                  const QString& text, qreal maxHeight);

// The report's fonts in one language, by what they write.
struct ReportFonts {
    explicit ReportFonts(uint8_t LanguageIndex);

    QFont Title, Label, Value, Banner, Heading, Aside, TableHead, TableBody, Caption, Notes, Small;
};

// A horizontal line from left to right at y, widthMm thick.
void DrawRule(QPainter& painter, qreal left, qreal right, qreal y, const QColor& colour,
              double widthMm);

// One of the program's pictures as it goes into a place `width` device
// units wide (see PrintPixelsPerInch).
QImage SharpPicture(const QImage& image, qreal width);

// Draws text wrapped into rect, from its top-left corner, in the font and
// colour given.
void DrawWrapped(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour,
                 const QString& text, int alignment = 0);

} // namespace vx30
