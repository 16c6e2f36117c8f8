/*
 * Paints the curve page's graph onto a Canvas from a CurveGraph layout. DrawAxes draws the
 * surface, the frame, the ticks and the labels for one time window, then paints the plot and its
 * grid in one pass. ClearPlot repaints only the plot, which erases any curve. DrawCurve lets
 * PlanCurve plan the strokes and sends them through CanvasCurvePen to the canvas. Each public
 * function ends with Repaint.
 */
#include "draw/CurveDrawing.h"

#include "history/CurveItems.h"
#include "history/CurvePlan.h"

#include <string>

namespace vx30 {

namespace {

// Side of the square icon canvas DrawCurveIcon clears.
constexpr int IconSide = 24;

// Adapts Canvas to the CurvePen interface so PlanCurve's moves and lines land on this canvas with
// its current pen.
class CanvasCurvePen final : public CurvePen {
public:
    explicit CanvasCurvePen(Canvas& image) : image_(image) {}
    void MoveTo(int32_t x, int32_t y) override { image_.MoveTo(x, y); }
    void LineTo(int32_t x, int32_t y) override { image_.LineTo(x, y); }

private:
    Canvas& image_;
};

void Line(Canvas& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    image.MoveTo(x1, y1);
    image.LineTo(x2, y2);
}

// The horizontal grid line leaves out the last column of the plot, as a
// move-to/line-to to the column before the frame does.
void DrawValueGridLine(const CurveGraph& graph, Canvas& image, int32_t y) {
    // Runs from PlotLeft + 1 to PlotRight - 1, inside the frame's vertical lines.
    Line(image, graph.PlotLeft + 1, y, graph.PlotRight - 1, y);
}

void DrawTimeGridLine(const CurveGraph& graph, Canvas& image, int32_t x) {
    Line(image, x, graph.PlotTop + 1, x, graph.PlotBottom);
}

bool InnerMark(int32_t index, int32_t count) {
    // Example: with 5 marks only indices 1 to 3 get a grid line; with 2 or fewer, none do.
    return index > 0 && index < count - 1;
}

// The plot frame, its background and the grid, without repainting.
void PaintPlot(const CurveGraph& graph, Canvas& image) {
    image.SetPen(GraphFrameColour, 1);
    image.SetBrush(PlotBackColour);
    // The right and bottom are exclusive, so the + 1 puts the frame on PlotRight and PlotBottom
    // themselves.
    image.Rectangle(graph.PlotLeft, graph.PlotTop, graph.PlotRight + 1, graph.PlotBottom + 1);

    AxisMarks marks;
    // The grid positions here are always worked out for window start 0, whatever window DrawAxes
    // was given.
    ComputeAxisMarks(graph, 0, marks);
    image.SetPen(GridColour, 1);
    for (int32_t i = 0; i < marks.ValueMarkCount; ++i) {
        if (InnerMark(i, marks.ValueMarkCount)) {
            DrawValueGridLine(graph, image, marks.Value[i].Y);
        }
    }
    for (int32_t i = 0; i < marks.TimeMarkCount; ++i) {
        if (InnerMark(i, marks.TimeMarkCount)) {
            DrawTimeGridLine(graph, image, marks.Time[i].X);
        }
    }
}

} // namespace

void DrawAxes(const CurveGraph& graph, Canvas& image, int32_t firstMinute) {
    const GraphRect& clip = graph.Clip;
    image.SetPen(GraphFrameColour, 1);
    image.SetBrush(GraphBackColour);
    image.Rectangle(clip.Left + 1, clip.Top + 1, clip.Right - 1, clip.Bottom - 1);
    image.SetBrush(GraphFrameColour);
    image.FrameRect({clip.Left, clip.Top, clip.Right, clip.Bottom});

    // Labels are written on white cells, so they stay readable wherever
    // they touch a tick or the frame.
    image.SetFontSize(graph.FontSize);
    image.SetFontColor(GraphFrameColour);
    image.SetBrush(GraphBackColour);
    // Half the height of "9" centres each value label vertically on its tick.
    const int32_t halfHeight = image.TextHeight(std::string("9")) / 2;

    AxisMarks marks;
    ComputeAxisMarks(graph, firstMinute, marks);
    for (int32_t i = 0; i < marks.ValueMarkCount; ++i) {
        const ValueMark& mark = marks.Value[i];
        Line(image, graph.PlotLeft - 4, mark.Y, graph.PlotLeft, mark.Y);
        const std::string label = std::to_string(mark.Label);
        // The tick spans the 4 pixels left of the plot, and the label ends at PlotLeft - 5.
        // Example: a label 18 wide starts at PlotLeft - 23.
        image.TextOut(graph.PlotLeft - 5 - image.TextWidth(label), mark.Y - halfHeight, label);
    }
    for (int32_t i = 0; i < marks.TimeMarkCount; ++i) {
        const TimeMark& mark = marks.Time[i];
        Line(image, mark.X, graph.PlotBottom + 1, mark.X, graph.PlotBottom + 5);
        const std::string label = TimeLabelText(mark.Minute);
        // The tick runs from PlotBottom + 1 to PlotBottom + 5, and the label starts 7 below,
        // centred: a label 30 wide starts at mark.X - 15.
        image.TextOut(mark.X - image.TextWidth(label) / 2, graph.PlotBottom + 7, label);
    }

    // Ticks and labels all lie outside the plot frame, so the plot with its
    // grid can come last, in one pass.
    PaintPlot(graph, image);
    image.Repaint();
}

void ClearPlot(const CurveGraph& graph, Canvas& image) {
    PaintPlot(graph, image);
    image.Repaint();
}

void DrawCurve(const CurveGraph& graph, Canvas& image, int32_t firstMinute,
               const CurveRecord& record) {
    // The curve colour must be set before PlanCurve strokes, since CanvasCurvePen uses whatever
    // pen the canvas holds.
    image.SetPen(CurveColour, 1);
    CanvasCurvePen pen(image);
    PlanCurve(graph, firstMinute, record, pen);
    image.Repaint();
}

void DrawCurveIcon(Canvas& icon, int item, const std::vector<QImage>& images) {
    icon.SetPen(GraphBackColour, 1);
    icon.SetBrush(GraphBackColour);
    icon.Rectangle(0, 0, IconSide, IconSide);
    const int picture = CurveItem(item).ButtonPicture;
    // A negative or out-of-range picture number leaves the icon white.
    if (picture >= 0 && static_cast<size_t>(picture) < images.size()) {
        icon.Draw(0, 0, images[static_cast<size_t>(picture)]);
    }
    icon.Repaint();
}

} // namespace vx30
