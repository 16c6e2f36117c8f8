/*
 * Registers Qt font substitutions once per process and turns a CanvasFont into a pixel-sized
 * QFont; each Canvas calls RegisterFontSubstitutes when built and CanvasQFont whenever its font
 * changes.
 */
#include "platform/CanvasFonts.h"

#include "platform/Canvas.h"

#include <QStringList>

#include <cmath>
#include <mutex>

namespace vx30 {

void RegisterFontSubstitutes() {
    // call_once makes the repeated calls from every Canvas cheap and thread-safe; the
    // substitutions are inserted only on the first.
    static std::once_flag once;
    std::call_once(once, [] {
        // The second choices only matter on machines without the first.
        QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"),
                                                             QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitutions(
            QString::fromUtf8("新細明體"),
            {QStringLiteral("AR PL UMing TW"), QStringLiteral("WenQuanYi Micro Hei")});
    });
}

int PointsToPixels(int points) {
    // Example: 8 pt gives lround(10.67) = 11 px; zero or negative points round below 1 and are
    // raised to 1.
    const long pixels = std::lround(points * 96.0 / 72.0);
    return pixels < 1 ? 1 : static_cast<int>(pixels);
}

QFont CanvasQFont(const CanvasFont& font) {
    QFont qfont(QString::fromStdString(font.Name));
    qfont.setPixelSize(PointsToPixels(font.Size));
    // DejaVu Sans stands in for Arial Black; only its heaviest face comes close.
    const bool black =
        qfont.family().compare(QStringLiteral("Arial Black"), Qt::CaseInsensitive) == 0;
    qfont.setWeight(black ? QFont::Black : (font.Bold ? QFont::Bold : QFont::Normal));
    return qfont;
}

} // namespace vx30
