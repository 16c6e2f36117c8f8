#include "draw/CanvasGraphSurface.h"

#include "platform/CanvasFonts.h"

#include <QFontMetrics>
#include <QString>

namespace vx30 {

namespace {

// The metrics Canvas::TextWidth and TextHeight use, for the canvas's face at
// another size.
QFontMetrics MetricsAt(const Canvas& canvas, int32_t pointSize) {
    CanvasFont font = canvas.Font();
    font.Size = pointSize;
    return QFontMetrics(CanvasQFont(font), &canvas.Image());
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Canvas MakeCurveImage() {
    Canvas image(CurveImageWidth, CurveImageHeight);
    image.SetFontName(CurveLabelFontName);
    return image;
}

GraphRect CanvasGraphSurface::ClipRect() const {
    const CanvasRect clip = canvas_.ClipRect();
    return {clip.Left, clip.Top, clip.Right, clip.Bottom};
}

int32_t CanvasGraphSurface::TextWidth(std::string_view text, int32_t pointSize) const {
    return MetricsAt(canvas_, pointSize).horizontalAdvance(ToQString(text));
}

// The cell height, whatever the text, as the canvas gives it.
int32_t CanvasGraphSurface::TextHeight(std::string_view, int32_t pointSize) const {
    return MetricsAt(canvas_, pointSize).height();
}

} // namespace vx30
