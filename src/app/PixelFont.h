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
    return font;
}

} // namespace vx30
