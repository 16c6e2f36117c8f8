#pragma once

#include "gauges/GaugeIcons.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30::drawtest {

inline int CountPixels(const Canvas& canvas, QRgb colour, CanvasRect area) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            count += canvas.GetPixel(x, y) == colour;
        }
    }
    return count;
}

inline int CountPixels(const Canvas& canvas, QRgb colour) {
    return CountPixels(canvas, colour, canvas.ClipRect());
}

// The smallest rectangle holding every pixel of the colour (inside `area`);
// empty (all zero) when there is none.
inline CanvasRect BoxOfColour(const Canvas& canvas, QRgb colour, CanvasRect area) {
    CanvasRect box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, canvas.Height()); ++y) {
        for (int x = std::max(area.Left, 0); x < std::min(area.Right, canvas.Width()); ++x) {
            if (canvas.GetPixel(x, y) == colour) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box.Right == 0 ? CanvasRect{} : box;
}

inline CanvasRect BoxOfColour(const Canvas& canvas, QRgb colour) {
    return BoxOfColour(canvas, colour, canvas.ClipRect());
}

// The smallest rectangle holding every pixel that differs between the two.
inline CanvasRect ChangedBox(const QImage& before, const QImage& after) {
    CanvasRect box{after.width(), after.height(), 0, 0};
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box.Right == 0 ? CanvasRect{} : box;
}

inline bool Within(const CanvasRect& inner, const CanvasRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

inline std::string Describe(const CanvasRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

// Where two pictures first differ, for failure messages.
inline std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "identical";
}

// Is the colour at the point or one of its eight neighbours? Slanted lines
// need not pass through a rounded polar point of every radius.
inline bool ColourNear(const Canvas& canvas, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (canvas.GetPixel(x + dx, y + dy) == colour) {
                return true;
            }
        }
    }
    return false;
}

// Are the two pictures the same inside the rectangle?
inline bool SameInside(const QImage& a, const QImage& b, const CanvasRect& r) {
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, a.height()); ++y) {
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, a.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A stand-in image list: picture i is a solid square of its own colour,
// none of them a colour the gauges draw with.
inline QRgb IconColour(int index) {
    return Rgb(20 + 9 * index, 150, 90);
}

inline GaugeImageList SolidIcons() {
    GaugeImageList icons;
    for (int i = 0; i < 23; ++i) {
        QImage icon(24, 24, QImage::Format_RGB32);
        icon.fill(IconColour(i));
        icons.push_back(icon);
    }
    return icons;
}

} // namespace vx30::drawtest
