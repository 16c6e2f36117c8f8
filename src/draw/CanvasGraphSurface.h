#pragma once

#include "history/CurveGraph.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <string_view>

namespace vx30 {

// The curve page's drawing surface.
constexpr int CurveImageWidth = 926;
constexpr int CurveImageHeight = 529;

// Face of the axis labels: the graph sets only their size and colour, so the
// face is the surface's own. Arial's stand-in has the narrow figures the
// layout was made for; a wider face pushes the last time label of the day
// into the frame.
constexpr const char* CurveLabelFontName = "Arial";

// A white CurveImage whose font has the label face.
Canvas MakeCurveImage();

// A canvas as the graph layout sees it: its whole bitmap as the clip
// rectangle, and text measured in the canvas's own font face at the asked
// size, exactly as the canvas will draw it. Measuring leaves the canvas's
// font as it was. The canvas must outlive this object.
class CanvasGraphSurface final : public GraphSurfaceMetrics {
public:
    explicit CanvasGraphSurface(const Canvas& canvas) : canvas_(canvas) {}

    GraphRect ClipRect() const override;
    int32_t TextWidth(std::string_view text, int32_t pointSize) const override;
    int32_t TextHeight(std::string_view text, int32_t pointSize) const override;

private:
    const Canvas& canvas_;
};

} // namespace vx30
