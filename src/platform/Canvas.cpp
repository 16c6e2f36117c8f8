#include "platform/Canvas.h"

#include "platform/CanvasFonts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vx30 {

namespace {

constexpr int DotsPerMeter96Dpi = 3780;

// Keeps a runaway coordinate from turning a line into billions of steps;
// nothing the program draws comes near it.
constexpr int CoordinateLimit = 32767;

int ClampCoordinate(int value) {
    return std::clamp(value, -CoordinateLimit, CoordinateLimit);
}

constexpr QRgb Opaque(QRgb color) {
    return color | 0xff000000u;
}

QImage MakeBitmap(int width, int height, QRgb fill) {
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter96Dpi);
    image.setDotsPerMeterY(DotsPerMeter96Dpi);
    image.fill(Opaque(fill));
    return image;
}

QImage ConvertBitmap(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter96Dpi);
    image.setDotsPerMeterY(DotsPerMeter96Dpi);
    return image;
}

// Continuous geometry of an ellipse inscribed in a box whose pixels cover
// [x1, x2) x [y1, y2); pixel i has its centre at i + 0.5.
struct EllipseBox {
    int X1, Y1, X2, Y2;

    bool Empty() const { return X2 <= X1 || Y2 <= Y1; }

    // The pixels of row y whose centres lie inside the ellipse. Mirror-symmetric
    // by construction, so a circle comes out round.
    bool Span(int y, int& left, int& right) const {
        if (Empty() || y < Y1 || y >= Y2) {
            return false;
        }
        const double cx = (X1 + X2) / 2.0;
        const double cy = (Y1 + Y2) / 2.0;
        const double a = (X2 - X1) / 2.0;
        const double b = (Y2 - Y1) / 2.0;
        const double dy = (y + 0.5 - cy) / b;
        if (std::fabs(dy) >= 1.0) {
            return false;
        }
        const double half = a * std::sqrt(1.0 - dy * dy);
        left = static_cast<int>(std::ceil(cx - half - 0.5));
        right = static_cast<int>(std::floor(cx + half - 0.5));
        return left <= right;
    }

    // The part of row y that lies inside the one-pixel outline. Where the
    // curve runs flat, the outline on a row reaches over to where the
    // narrower neighbouring row begins, so it stays connected.
    bool Interior(int y, int& left, int& right) const {
        int l, r, upperLeft, upperRight, lowerLeft, lowerRight;
        if (!Span(y, l, r) || !Span(y - 1, upperLeft, upperRight) ||
            !Span(y + 1, lowerLeft, lowerRight)) {
            return false;
        }
        left = std::max(l + 1, std::max(upperLeft, lowerLeft));
        right = std::min(r - 1, std::min(upperRight, lowerRight));
        return left <= right;
    }
};

} // namespace

Canvas::Canvas(int width, int height, QRgb fill) : image_(MakeBitmap(width, height, fill)) {
    RegisterFontSubstitutes();
    FontChanged();
}

Canvas::Canvas(const QImage& picture) : image_(ConvertBitmap(picture)) {
    RegisterFontSubstitutes();
    FontChanged();
}

void Canvas::SetPen(QRgb color, int width) {
    SetPenColor(color);
    SetPenWidth(width);
}

void Canvas::SetPenWidth(int width) {
    pen_.Width = std::clamp(width, 1, 64);
}

void Canvas::Plot(int x, int y, QRgb color) {
    if (Inside(x, y)) {
        Row(y)[x] = Opaque(color);
    }
}

void Canvas::HorizontalRun(int x1, int x2, int y, QRgb color) {
    if (y < 0 || y >= Height()) {
        return;
    }
    x1 = std::max(x1, 0);
    x2 = std::min(x2, Width() - 1);
    if (x1 > x2) {
        return;
    }
    std::fill(Row(y) + x1, Row(y) + x2 + 1, Opaque(color));
}

// A wide pen is a square of Width pixels around the point, reaching one
// pixel further up and left for even widths (a two-pixel pen covers the
// point and its upper-left neighbours).
void Canvas::StampPen(int x, int y) {
    if (pen_.Width == 1) {
        Plot(x, y, pen_.Color);
        return;
    }
    const int first = -(pen_.Width / 2);
    for (int dy = first; dy < first + pen_.Width; ++dy) {
        HorizontalRun(x + first, x + first + pen_.Width - 1, y + dy, pen_.Color);
    }
}

// Bresenham from (x0, y0) towards (x1, y1); the end pixel is left for the
// next segment, except under a wide pen, whose round cap covers it.
void Canvas::DrawLine(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        StampPen(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    if (pen_.Width > 1) {
        StampPen(x1, y1);
    }
}

void Canvas::MoveTo(int x, int y) {
    position_ = {ClampCoordinate(x), ClampCoordinate(y)};
}

void Canvas::LineTo(int x, int y) {
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    DrawLine(position_.X, position_.Y, x, y);
    position_ = {x, y};
}

void Canvas::AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) {
    if (radius < 0 || !std::isfinite(startAngle) || !std::isfinite(sweepAngle)) {
        return;
    }
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    radius = std::min(radius, 2 * CoordinateLimit);
    const double degreesToRadians = M_PI / 180.0;
    auto pointAt = [&](double degrees) {
        const double radians = degrees * degreesToRadians;
        const double px = x + radius * std::cos(radians);
        const double py = y - radius * std::sin(radians);
        return CanvasPoint{static_cast<int>(std::floor(px + 0.5)),
                           static_cast<int>(std::floor(py + 0.5))};
    };

    const CanvasPoint first = pointAt(startAngle);
    LineTo(first.X, first.Y);

    // Beyond one turn the pixels repeat; only where the arc ends still moves.
    double sweep = sweepAngle;
    if (std::fabs(sweep) > 360.0) {
        sweep = std::copysign(360.0 + std::fmod(std::fabs(sweep), 360.0), sweep);
    }
    // About one pixel of arc per step, so the chain of short lines is a
    // connected curve without corners.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * degreesToRadians * radius)));
    for (int k = 1; k <= steps; ++k) {
        const CanvasPoint next = pointAt(startAngle + sweep * k / steps);
        if (next.X != position_.X || next.Y != position_.Y) {
            LineTo(next.X, next.Y);
        }
    }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    const int w = pen_.Width;
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, Height());
    for (int y = top; y < bottom; ++y) {
        if (y < y1 + w || y >= y2 - w) {
            HorizontalRun(x1, x2 - 1, y, pen_.Color);
            continue;
        }
        HorizontalRun(x1, std::min(x1 + w, x2) - 1, y, pen_.Color);
        HorizontalRun(std::max(x2 - w, x1), x2 - 1, y, pen_.Color);
        HorizontalRun(x1 + w, x2 - w - 1, y, brush_);
    }
}

void Canvas::FrameRect(const CanvasRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) {
        return;
    }
    HorizontalRun(rect.Left, rect.Right - 1, rect.Top, brush_);
    HorizontalRun(rect.Left, rect.Right - 1, rect.Bottom - 1, brush_);
    const int top = std::max(rect.Top + 1, 0);
    const int bottom = std::min(rect.Bottom - 1, Height());
    for (int y = top; y < bottom; ++y) {
        Plot(rect.Left, y, brush_);
        Plot(rect.Right - 1, y, brush_);
    }
}

void Canvas::FillRect(const CanvasRect& rect) {
    const int top = std::max(rect.Top, 0);
    const int bottom = std::min(rect.Bottom, Height());
    for (int y = top; y < bottom; ++y) {
        HorizontalRun(rect.Left, rect.Right - 1, y, brush_);
    }
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    const EllipseBox outer{x1, y1, x2, y2};
    // The brush shows inside the innermost of Width nested outlines.
    const int inset = pen_.Width - 1;
    const EllipseBox inner{x1 + inset, y1 + inset, x2 - inset, y2 - inset};
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, Height());
    for (int y = top; y < bottom; ++y) {
        int left, right;
        if (!outer.Span(y, left, right)) {
            continue;
        }
        int innerLeft, innerRight;
        if (!inner.Interior(y, innerLeft, innerRight)) {
            HorizontalRun(left, right, y, pen_.Color);
            continue;
        }
        HorizontalRun(left, innerLeft - 1, y, pen_.Color);
        HorizontalRun(innerLeft, innerRight, y, brush_);
        HorizontalRun(innerRight + 1, right, y, pen_.Color);
    }
}

void Canvas::SetPixel(int x, int y, QRgb color) {
    Plot(x, y, color);
}

std::optional<QRgb> Canvas::GetPixel(int x, int y) const {
    if (!Inside(x, y)) {
        return std::nullopt;
    }
    return Row(y)[x];
}

void Canvas::Draw(int x, int y, const QImage& picture) {
    if (picture.isNull()) {
        return;
    }
    if (picture.format() != QImage::Format_RGB32) {
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(x, y, picture);
        return;
    }
    // Same format: a plain copy of the visible rows.
    const int left = std::max(x, 0);
    const int right = std::min(x + picture.width(), Width());
    if (left >= right) {
        return;
    }
    const int top = std::max(y, 0);
    const int bottom = std::min(y + picture.height(), Height());
    for (int row = top; row < bottom; ++row) {
        const QRgb* source = reinterpret_cast<const QRgb*>(picture.constScanLine(row - y));
        std::memcpy(Row(row) + left, source + (left - x), sizeof(QRgb) * (right - left));
    }
}

void Canvas::Repaint() {
    ++repaintCount_;
    if (repaintHandler_) {
        repaintHandler_();
    }
}

} // namespace vx30
