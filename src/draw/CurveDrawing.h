#pragma once

#include "history/CurveGraph.h"
#include "history/CurveRecord.h"
#include "platform/Canvas.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace vx30 {

// Colours of the curve graph.
constexpr QRgb GraphFrameColour = Rgb(0, 0, 0);
// The 3-D light colour of the standard desktop scheme, behind the plot.
constexpr QRgb PlotBackColour = Rgb(227, 227, 227);
constexpr QRgb GridColour = Rgb(192, 192, 192);
constexpr QRgb GraphBackColour = Rgb(255, 255, 255);
constexpr QRgb CurveColour = Rgb(0, 0, 255);

// Full repaint of the graph laid out by SetupGraph on this canvas, without
// the curve: white surface in a black frame, the plot area with its grid,
// value labels on the left and the time labels of the window starting at
// firstMinute below. Leaves the canvas's font at the graph's size, in black.
void DrawAxes(const CurveGraph& graph, Canvas& image, int32_t firstMinute);

// Repaints the plot area and its grid only, erasing any curve; nothing
// outside the plot frame changes.
void ClearPlot(const CurveGraph& graph, Canvas& image);

// Draws the graph's item from record over what the plot shows, for the
// window starting at firstMinute. Seconds without a sample break the curve.
void DrawCurve(const CurveGraph& graph, Canvas& image, int32_t firstMinute,
               const CurveRecord& record);

// The chosen item's icon (24 x 24): the canvas is cleared to white, then the
// picture of the item's button (its entry of images, the 24-pixel list) is
// put on it. An entry that is missing or null leaves the icon white.
void DrawCurveIcon(Canvas& icon, int item, const std::vector<QImage>& images);

} // namespace vx30
