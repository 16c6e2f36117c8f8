#pragma once

#include <QFont>

namespace vx30 {

struct CanvasFont;

// Maps the Windows font names the program asks for (Arial, Arial Black,
// Tahoma, 新細明體) to the Debian fonts that stand in for them. Safe to call
// more than once; every Canvas calls it, and main should call it at start.
void RegisterFontSubstitutes();

// Pixel size of a font of `points` points at 96 pixels per inch, to the
// nearest pixel (11 pt -> 15 px); at least 1.
int PointsToPixels(int points);

// The QFont for a canvas font, sized in pixels so that the paint device's
// resolution does not matter.
QFont CanvasQFont(const CanvasFont& font);

} // namespace vx30
