#pragma once

#include <QFont>
#include <QString>

namespace vx30 {

// The windows give their fonts in pixels, as the screens they were laid out
// on did; a pixel size keeps every control's text the size its box expects.
inline QFont PixelFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // The stand-in for Arial Black is a family with a black face, not a
    // family of its own: ask for that face.
    if (family == QLatin1String("Arial Black")) {
        font.setWeight(QFont::Black);
    }
    return font;
}

} // namespace vx30
