#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx30 {

// Colours are stored as the RGB32 bitmap stores them: 0xffRRGGBB.
constexpr QRgb Rgb(int red, int green, int blue) {
    return qRgb(red, green, blue);
}

struct CanvasPoint {
    int X = 0;
    int Y = 0;
};

// Right and bottom are exclusive, as everywhere on the canvas.
struct CanvasRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

struct CanvasPen {
    QRgb Color = Rgb(0, 0, 0);
    int Width = 1;
};

// Size is in points at 96 pixels per inch.
struct CanvasFont {
    std::string Name = "Tahoma";
    int Size = 8;
    QRgb Color = Rgb(0, 0, 0);
    bool Bold = false;
};

// A bitmap with the drawing rules that the program's own graphics rely on:
// aliased shapes drawn pixel by pixel with the classic rules (a line leaves
// out its end pixel, rectangles exclude their right and bottom edges), so
// that flood fills and pixel positions are exact; text goes through QPainter
// into the same bitmap. The canvas keeps its pen, brush, font and pen
// position between calls, like the canvas of an image control.
class Canvas {
public:
    Canvas(int width, int height, QRgb fill = Rgb(255, 255, 255));
    // Takes a copy of an existing picture (converted to RGB32, 96 dpi).
    explicit Canvas(const QImage& picture);

    const QImage& Image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // The whole bitmap: (0, 0, width, height).
    CanvasRect ClipRect() const { return {0, 0, Width(), Height()}; }

    void SetPen(QRgb color, int width);
    void SetPenColor(QRgb color) { pen_.Color = color | 0xff000000u; }
    void SetPenWidth(int width);
    const CanvasPen& Pen() const { return pen_; }

    void SetBrush(QRgb color) { brush_ = color | 0xff000000u; }
    QRgb Brush() const { return brush_; }

    void SetFont(const CanvasFont& font);
    void SetFontName(const std::string& name);
    void SetFontSize(int points);
    void SetFontColor(QRgb color) { font_.Color = color | 0xff000000u; }
    void SetFontBold(bool bold);
    const CanvasFont& Font() const { return font_; }

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y). With a one-pixel pen the end
    // pixel is left out; a wider pen has round caps, so it covers both ends.
    void LineTo(int x, int y);
    CanvasPoint PenPosition() const { return position_; }

    // Angles in degrees, counter-clockwise on the screen from 3 o'clock; a
    // negative sweep runs clockwise. Draws a line from the pen position to
    // the arc's first point, then the arc; the pen ends on the arc's last
    // point. A negative radius draws nothing and leaves the pen where it is.
    void AngleArc(int x, int y, int radius, float startAngle, float sweepAngle);

    // Outline with the pen, inside with the brush; x2 and y2 exclusive.
    void Rectangle(int x1, int y1, int x2, int y2);
    // One-pixel border along the inside of the rectangle, in the brush colour.
    void FrameRect(const CanvasRect& rect);
    void FillRect(const CanvasRect& rect);
    // Inscribed in the box (x2 and y2 exclusive): outline with the pen,
    // inside with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);

    void SetPixel(int x, int y, QRgb color);
    // Nothing outside the bitmap.
    std::optional<QRgb> GetPixel(int x, int y) const;

    // Paints every pixel 4-connected to (x, y) that has exactly the colour
    // `color` with the brush. Nothing happens when (x, y) has another colour.
    void FloodFill(int x, int y, QRgb color);

    // The text's cell, filled with the brush colour, with its top-left corner
    // at (x, y); the text in the font's colour on it.
    void TextOut(int x, int y, const QString& text);
    void TextOut(int x, int y, const std::string& utf8) {
        TextOut(x, y, QString::fromStdString(utf8));
    }
    int TextWidth(const QString& text) const;
    int TextWidth(const std::string& utf8) const { return TextWidth(QString::fromStdString(utf8)); }
    int TextHeight(const QString& text) const;
    int TextHeight(const std::string& utf8) const {
        return TextHeight(QString::fromStdString(utf8));
    }
    // The text as it fits in `width` pixels of the font: whole when it fits,
    // else cut and ended with "…".
    QString ElidedText(const QString& text, int width) const;

    // Copies a picture with its top-left corner at (x, y); a picture with an
    // alpha channel is blended, so transparent parts keep what lies below.
    void Draw(int x, int y, const QImage& picture);

    // What "repaint the image control" means here: the owner of the view
    // (a widget) hooks in to schedule its update. Counted, so callers and
    // tests can see that a repaint was asked for.
    void Repaint();
    void SetRepaintHandler(std::function<void()> handler) { repaintHandler_ = std::move(handler); }
    int RepaintCount() const { return repaintCount_; }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    QRgb* Row(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }
    const QRgb* Row(int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y)); }
    void Plot(int x, int y, QRgb color);
    void HorizontalRun(int x1, int x2, int y, QRgb color); // x1..x2 inclusive
    void StampPen(int x, int y);
    void DrawLine(int x0, int y0, int x1, int y1);
    void FontChanged();

    QImage image_;
    CanvasPen pen_;
    QRgb brush_ = Rgb(255, 255, 255);
    CanvasFont font_;
    QFont qfont_;
    CanvasPoint position_;
    std::vector<CanvasPoint> fillStack_; // kept between fills so a fill allocates only once
    std::function<void()> repaintHandler_;
    int repaintCount_ = 0;
};

} // namespace vx30
