/*
 * Checks the Canvas drawing layer over a QImage. Its pen position moves with MoveTo, LineTo and
 * AngleArc, and each of these draws from the old position. Rectangles, frames and fills leave out
 * their right and bottom edges, and flood fill follows one exact colour through four neighbours.
 * Pixel access outside the bitmap is ignored or returns an empty optional. Fonts are mapped from
 * point sizes and names to installed pixel fonts, text is drawn in an opaque cell or cut with an
 * ellipsis, and pictures are blended onto the canvas. A new canvas is white unless a colour is
 * given.
 */
#include "DrawTestSupport.h"

#include "platform/Canvas.h"
#include "platform/CanvasFonts.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <cmath>
#include <cstdlib>

namespace vx30 {
namespace {

using drawtest::CountPixels;

constexpr QRgb White = Rgb(255, 255, 255);
constexpr QRgb Black = Rgb(0, 0, 0);
constexpr QRgb Red = Rgb(255, 0, 0);
constexpr QRgb Green = Rgb(0, 255, 0);
constexpr QRgb Blue = Rgb(0, 0, 255);

struct LineCase {
    const char* Name;
    int X0, Y0, X1, Y1;
};

// For each direction and slope, LineTo paints the start pixel but not the end pixel. The pen ends
// on the end point.
TEST(CanvasLine, LeavesOutTheEndPixel) {
    const LineCase cases[] = {
        {"right", 5, 10, 25, 10}, {"left", 25, 10, 5, 10},    {"down", 10, 5, 10, 30},
        {"up", 10, 30, 10, 5},    {"diagonal", 3, 3, 30, 30}, {"shallow", 2, 20, 35, 27},
        {"steep", 30, 2, 22, 37}, {"one step", 7, 7, 8, 7},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas canvas(40, 40);
        canvas.SetPen(Black, 1);
        canvas.MoveTo(c.X0, c.Y0);
        canvas.LineTo(c.X1, c.Y1);
        EXPECT_EQ(canvas.GetPixel(c.X0, c.Y0), Black);
        EXPECT_EQ(canvas.GetPixel(c.X1, c.Y1), White);
        // One pixel per step along the longer axis, none outside the box.
        const int steps = std::max(std::abs(c.X1 - c.X0), std::abs(c.Y1 - c.Y0));
        EXPECT_EQ(CountPixels(canvas, Black), steps);
        const CanvasRect box{std::min(c.X0, c.X1), std::min(c.Y0, c.Y1), std::max(c.X0, c.X1) + 1,
                             std::max(c.Y0, c.Y1) + 1};
        EXPECT_EQ(CountPixels(canvas, Black, box), steps);
        EXPECT_EQ(canvas.PenPosition().X, c.X1);
        EXPECT_EQ(canvas.PenPosition().Y, c.Y1);
    }
}

TEST(CanvasLine, ChainedSegmentsDrawEachCornerOnceAndZeroLengthDrawsNothing) {
    Canvas canvas(30, 30);
    canvas.SetPen(Black, 1);
    canvas.MoveTo(5, 5);
    // A line of zero length paints nothing. The pen stays at (5, 5).
    canvas.LineTo(5, 5);
    EXPECT_EQ(CountPixels(canvas, Black), 0);
    canvas.LineTo(15, 5);
    canvas.LineTo(15, 15);
    EXPECT_EQ(canvas.GetPixel(15, 5), Black); // the corner, drawn by the second segment
    EXPECT_EQ(canvas.GetPixel(15, 15), White);
    // Two segments of 10 steps each paint 20 pixels. The shared corner (15, 5) is painted once, as
    // the start of the second segment.
    EXPECT_EQ(CountPixels(canvas, Black), 20);
}

TEST(CanvasLine, TwoPixelPenIsTwoPixelsThickAndCoversItsEnd) {
    Canvas canvas(30, 30);
    canvas.SetPen(Black, 2);
    canvas.MoveTo(5, 10);
    canvas.LineTo(15, 10);
    EXPECT_EQ(canvas.GetPixel(15, 10), Black);
    // Two rows, every column from one left of the start to the end.
    EXPECT_EQ(CountPixels(canvas, Black, {0, 10, 30, 11}), 11 + 1);
    EXPECT_EQ(CountPixels(canvas, Black), 2 * 12);
}

TEST(CanvasShapes, RectangleOutlinesWithPenFillsWithBrushRightAndBottomExclusive) {
    Canvas canvas(20, 20);
    canvas.SetPen(Black, 1);
    canvas.SetBrush(Red);
    canvas.Rectangle(2, 3, 8, 7);
    // Rectangle(2, 3, 8, 7) outlines 6×4 pixels: 2 × (6 + 4) − 4 = 16 pen pixels, with the 4×2
    // inside filled by the brush.
    EXPECT_EQ(CountPixels(canvas, Black), 2 * (6 + 4) - 4);
    EXPECT_EQ(CountPixels(canvas, Red), 4 * 2);
    EXPECT_EQ(canvas.GetPixel(7, 6), Black);
    EXPECT_EQ(canvas.GetPixel(8, 6), White);
    EXPECT_EQ(canvas.GetPixel(7, 7), White);
    EXPECT_EQ(canvas.GetPixel(3, 4), Red);
    EXPECT_EQ(canvas.GetPixel(6, 5), Red);
}

TEST(CanvasShapes, FrameAndFillUseTheBrushAndExcludeRightAndBottom) {
    Canvas frame(20, 20);
    frame.SetBrush(Blue);
    // FrameRect draws its outline in the brush colour, not the pen colour, and leaves the inside
    // as it was.
    frame.FrameRect({2, 3, 8, 7});
    EXPECT_EQ(CountPixels(frame, Blue), 2 * (6 + 4) - 4);
    EXPECT_EQ(frame.GetPixel(7, 6), Blue);
    EXPECT_EQ(frame.GetPixel(4, 5), White); // inside stays as it was

    Canvas fill(20, 20);
    fill.SetBrush(Blue);
    fill.FillRect({2, 3, 8, 7});
    EXPECT_EQ(CountPixels(fill, Blue), 6 * 4);
    EXPECT_EQ(CountPixels(fill, Blue, {2, 3, 8, 7}), 6 * 4);

    // Empty and inverted rectangles draw nothing; one partly outside is clipped.
    fill.FillRect({10, 10, 10, 15});
    fill.FillRect({12, 12, 11, 11});
    EXPECT_EQ(CountPixels(fill, Blue), 6 * 4);
    // Only x 0 to 2 and y 18 to 19 lie inside the canvas: 3 × 2 = 6 more pixels.
    fill.FillRect({-5, 18, 3, 25});
    EXPECT_EQ(CountPixels(fill, Blue), 6 * 4 + 3 * 2);
}

TEST(CanvasShapes, EllipseIsInscribedSymmetricAndClosed) {
    Canvas canvas(44, 44);
    canvas.SetPen(Black, 1);
    canvas.SetBrush(Red);
    canvas.Ellipse(10, 10, 34, 34);
    const CanvasRect box = drawtest::BoxOfColour(canvas, Black);
    // The outline's bounding box equals the given rectangle, with right and bottom exclusive.
    EXPECT_EQ(drawtest::Describe(box), drawtest::Describe({10, 10, 34, 34}));
    EXPECT_EQ(canvas.GetPixel(21, 21), Red);
    EXPECT_EQ(canvas.GetPixel(10, 10), White);
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            // The shape spans 10 to 33, so each pixel x is mirrored by pixel 43 − x, and the same
            // holds for y.
            ASSERT_EQ(canvas.GetPixel(x, y), canvas.GetPixel(43 - x, y)) << x << "," << y;
            ASSERT_EQ(canvas.GetPixel(x, y), canvas.GetPixel(x, 43 - y)) << x << "," << y;
        }
    }

    // With a brush of the background colour, a fill inside must not escape.
    Canvas hollow(44, 44);
    hollow.SetPen(Black, 1);
    hollow.SetBrush(White);
    hollow.Ellipse(10, 10, 34, 34);
    hollow.SetBrush(Green);
    // The outline must be closed: starting from the centre, the fill must not leak out to the
    // corner.
    hollow.FloodFill(21, 21, White);
    EXPECT_EQ(hollow.GetPixel(0, 0), White);
    EXPECT_EQ(hollow.GetPixel(10, 21), Black);
    EXPECT_GT(CountPixels(hollow, Green), 300);
}

TEST(CanvasShapes, TinyEllipsesAndWidePens) {
    Canvas canvas(10, 10);
    canvas.SetPen(Black, 1);
    canvas.SetBrush(Red);
    // Ellipse(1, 1, 2, 2) covers one pixel, and Ellipse(4, 4, 6, 6) covers a 2×2 block that is all
    // outline.
    canvas.Ellipse(1, 1, 2, 2);
    EXPECT_EQ(CountPixels(canvas, Black), 1);
    canvas.Ellipse(4, 4, 6, 6);
    EXPECT_EQ(CountPixels(canvas, Black, {4, 4, 6, 6}), 4);

    // A two-pixel pen leaves a ring two pixels deep at the widest rows.
    Canvas ring(30, 30);
    ring.SetPen(Black, 2);
    ring.SetBrush(Red);
    ring.Ellipse(5, 5, 25, 25);
    EXPECT_EQ(ring.GetPixel(5, 14), Black);
    EXPECT_EQ(ring.GetPixel(6, 14), Black);
    EXPECT_EQ(ring.GetPixel(7, 14), Red);
    EXPECT_EQ(ring.GetPixel(24, 15), Black);
    EXPECT_EQ(ring.GetPixel(22, 15), Red);
}

TEST(CanvasFloodFill, FillsExactColourFourConnected) {
    Canvas canvas(20, 20);
    canvas.SetPen(Black, 1);
    // A diagonal wall, eight-connected: a four-connected fill cannot pass it.
    canvas.MoveTo(0, 12);
    // The wall is the set of pixels where x + y = 12. The end point (13, −1) is off the canvas and
    // is not drawn anyway.
    canvas.LineTo(13, -1);
    const QRgb nearWhite = Rgb(254, 255, 255);
    canvas.SetPixel(2, 2, nearWhite);
    canvas.SetBrush(Green);
    canvas.FloodFill(0, 0, White);

    EXPECT_EQ(canvas.GetPixel(0, 0), Green);
    EXPECT_EQ(canvas.GetPixel(10, 0), Green);
    EXPECT_EQ(canvas.GetPixel(2, 2), nearWhite); // not exactly the colour: left alone
    EXPECT_EQ(canvas.GetPixel(12, 1), White);    // beyond the wall
    EXPECT_EQ(canvas.GetPixel(19, 19), White);
    // Everything above the wall except the odd pixel: 12 + 11 + ... + 1 pixels.
    EXPECT_EQ(CountPixels(canvas, Green), 78 - 1);
}

TEST(CanvasFloodFill, DoesNothingOnAnotherColourOrWithTheSameBrush) {
    Canvas canvas(10, 10);
    canvas.SetBrush(Green);
    // The fill starts only when the start pixel has exactly the given colour.
    canvas.FloodFill(5, 5, Red); // the start pixel is white, not red
    EXPECT_EQ(CountPixels(canvas, Green), 0);
    canvas.SetBrush(White);
    // A brush equal to the colour being replaced changes nothing, and a start point outside the
    // canvas fills nothing.
    canvas.FloodFill(5, 5, White); // would repaint white with white
    EXPECT_EQ(CountPixels(canvas, White), 100);
    canvas.SetBrush(Green);
    canvas.FloodFill(-1, 5, White);
    canvas.FloodFill(5, 10, White);
    EXPECT_EQ(CountPixels(canvas, Green), 0);
}

TEST(CanvasFloodFill, LargeWindingRegionNeedsNoRecursion) {
    // A comb of walls makes one long serpentine region of a million pixels.
    Canvas canvas(1000, 1000);
    canvas.SetPen(Black, 1);
    for (int x = 2; x < 1000; x += 4) {
        // Walls alternate: x 2 hangs from the top, x 6 rises from the bottom, and so on every 4
        // columns.
        const bool fromTop = (x / 4) % 2 == 0;
        // Because LineTo leaves out its end pixel, top walls cover rows 0 to 997 and bottom walls
        // cover rows 999 down to 2. This leaves two open rows at the far end of each wall.
        canvas.MoveTo(x, fromTop ? 0 : 999);
        canvas.LineTo(x, fromTop ? 998 : 1);
    }
    const int walls = CountPixels(canvas, Black);
    canvas.SetBrush(Green);
    canvas.FloodFill(0, 0, White);
    EXPECT_EQ(CountPixels(canvas, Green), 1000 * 1000 - walls);
}

struct ArcCase {
    const char* Name;
    float Start, Sweep;
    float OnAngle;  // arc angle (counter-clockwise from 3 o'clock) that is drawn
    float OffAngle; // one that is not
    int EndX, EndY;
};

// Is any pixel within one of the point on the circle of radius 30 around (50, 50) black?
bool ArcNear(const Canvas& canvas, float degrees) {
    const double a = degrees * M_PI / 180.0;
    const int x = static_cast<int>(std::lround(50 + 30 * std::cos(a)));
    const int y = static_cast<int>(std::lround(50 - 30 * std::sin(a)));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (canvas.GetPixel(x + dx, y + dy) == Black) {
                return true;
            }
        }
    }
    return false;
}

TEST(CanvasAngleArc, RunsCounterClockwiseForPositiveSweepAndEndsOnTheArc) {
    const ArcCase cases[] = {
        {"3 to 12 o'clock", 0, 90, 45, -45, 50, 20},
        {"3 to 6 o'clock, clockwise", 0, -90, -45, 45, 50, 80},
        {"12 over 9 to 6 o'clock", 90, 180, 180, 0, 50, 80},
        {"down-left over the top to 3 o'clock", 225, -225, 90, 300, 80, 50},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas canvas(100, 100);
        canvas.SetPen(Black, 1);
        canvas.MoveTo(95, 97);
        // AngleArc first draws a line from the pen position (95, 97) to the arc's start, then
        // draws the arc, and leaves the pen at the arc's end.
        canvas.AngleArc(50, 50, 30, c.Start, c.Sweep);
        EXPECT_TRUE(ArcNear(canvas, c.OnAngle));
        EXPECT_FALSE(ArcNear(canvas, c.OffAngle));
        EXPECT_EQ(canvas.PenPosition().X, c.EndX);
        EXPECT_EQ(canvas.PenPosition().Y, c.EndY);
        // The straight line from the old pen position to the arc's start.
        EXPECT_EQ(canvas.GetPixel(95, 97), Black);
    }
}

TEST(CanvasAngleArc, DrawsAConnectedCurveAndRejectsANegativeRadius) {
    // A full circle with the background's colour inside holds a fill.
    Canvas canvas(100, 100);
    canvas.SetPen(Black, 1);
    canvas.MoveTo(80, 50);
    canvas.AngleArc(50, 50, 30, 0, 360);
    canvas.SetBrush(Green);
    canvas.FloodFill(50, 50, White);
    EXPECT_EQ(canvas.GetPixel(0, 0), White);
    EXPECT_EQ(canvas.GetPixel(50, 50), Green);

    Canvas untouched(20, 20);
    untouched.SetPen(Black, 1);
    untouched.MoveTo(3, 4);
    // A negative radius draws nothing and leaves the pen at (3, 4).
    untouched.AngleArc(10, 10, -5, 0, 90);
    EXPECT_EQ(CountPixels(untouched, Black), 0);
    EXPECT_EQ(untouched.PenPosition().X, 3);
    EXPECT_EQ(untouched.PenPosition().Y, 4);

    // Many turns draw one circle and end where the sweep says.
    Canvas turns(100, 100);
    turns.SetPen(Black, 1);
    turns.MoveTo(80, 50);
    // A sweep of 3690° is ten full turns plus 90°, so the pen ends at the 90° point (50, 20). The
    // full circle is drawn, including 270°.
    turns.AngleArc(50, 50, 30, 0, 3600 + 90);
    EXPECT_EQ(turns.PenPosition().X, 50);
    EXPECT_EQ(turns.PenPosition().Y, 20);
    EXPECT_TRUE(ArcNear(turns, 270));
}

TEST(CanvasPixels, OutsideTheBitmapIsIgnored) {
    Canvas canvas(5, 5);
    canvas.SetPixel(2, 3, Red);
    EXPECT_EQ(canvas.GetPixel(2, 3), Red);
    // SetPixel outside the bitmap is ignored, and GetPixel there returns an empty optional.
    canvas.SetPixel(5, 0, Red);
    canvas.SetPixel(-1, 0, Red);
    EXPECT_EQ(CountPixels(canvas, Red), 1);
    EXPECT_FALSE(canvas.GetPixel(5, 0).has_value());
    EXPECT_FALSE(canvas.GetPixel(0, -1).has_value());
    // A line far outside costs nothing and draws nothing.
    canvas.SetPen(Black, 2);
    // The endpoints lie far outside the bitmap and span about 4 000 000 000 pixels, more than an
    // int can hold. The line must paint nothing and return.
    canvas.MoveTo(-2000000000, -5);
    canvas.LineTo(2000000000, -5);
    EXPECT_EQ(CountPixels(canvas, Black), 0);
}

TEST(CanvasFonts, PointSizesBecomePixelSizesAndWindowsNamesAreSubstituted) {
    // Point sizes become pixels at 96 per 72, rounded to the nearest: 11 × 4 / 3 = 14.67 gives 15,
    // and 20 gives 26.67, rounded to 27.
    const std::pair<int, int> sizes[] = {{11, 15}, {14, 19}, {18, 24}, {20, 27}, {12, 16}};
    for (const auto& [points, pixels] : sizes) {
        EXPECT_EQ(PointsToPixels(points), pixels) << points;
        const QFontInfo info(CanvasQFont({"Arial", points, Black, false}));
        EXPECT_EQ(info.pixelSize(), pixels) << points;
    }
    EXPECT_EQ(QFontInfo(CanvasQFont({"Arial", 11, Black, false})).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(CanvasQFont({"Tahoma", 8, Black, false})).family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(CanvasQFont({"新細明體", 14, Black, false})).family(), "AR PL UMing TW");
    // "Arial Black" becomes a bold face of the substituted family, not a separate font.
    const QFontInfo black(CanvasQFont({"Arial Black", 12, Black, false}));
    EXPECT_EQ(black.family(), "DejaVu Sans");
    EXPECT_GE(black.weight(), QFont::Bold);
    EXPECT_TRUE(QFontInfo(CanvasQFont({"Arial", 11, Black, true})).bold());
}

TEST(CanvasText, OpaqueCellAtTheGivenCorner) {
    Canvas canvas(120, 60);
    canvas.SetBrush(Rgb(255, 255, 0));
    canvas.SetFont({"Arial", 14, Black, false});
    const int w = canvas.TextWidth(std::string("Ag 42"));
    const int h = canvas.TextHeight(std::string("Ag 42"));
    // TextHeight is the full line height of the mapped font, not the height of the ink.
    EXPECT_EQ(h, QFontMetrics(CanvasQFont(canvas.Font())).height());
    EXPECT_GT(w, 30);
    EXPECT_GE(h, 19);

    const QImage before = canvas.Image();
    canvas.TextOut(10, 20, std::string("Ag 42"));
    const CanvasRect cell{10, 20, 10 + w, 20 + h};
    // The only pixels that change are those in the cell from the corner, TextWidth by TextHeight.
    EXPECT_EQ(drawtest::Describe(drawtest::ChangedBox(before, canvas.Image())),
              drawtest::Describe(cell));
    // The whole cell is painted: background where there is no ink.
    EXPECT_EQ(CountPixels(canvas, White, cell), 0);
    EXPECT_GT(CountPixels(canvas, Rgb(255, 255, 0), cell), w * h / 2);
    EXPECT_GT(CountPixels(canvas, Black, cell), 10);
}

TEST(CanvasText, ALongTextIsCutToItsWidthWithAnEllipsis) {
    Canvas canvas(10, 10);
    canvas.SetFont({"Arial", 12, Black, false});
    const QString text = "FMI=18 Data valid but below normal operating range";
    const int whole = canvas.TextWidth(text);
    // Text that fits comes back whole. Otherwise ElidedText returns a leading part ending in
    // U+2026 that is no wider than the limit.
    EXPECT_EQ(canvas.ElidedText(text, whole), text);
    EXPECT_EQ(canvas.ElidedText(text, whole + 50), text);
    for (int width : {whole - 1, whole / 2, 60}) {
        SCOPED_TRACE(width);
        const QString cut = canvas.ElidedText(text, width);
        ASSERT_FALSE(cut.isEmpty());
        EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
        EXPECT_TRUE(text.startsWith(cut.chopped(1))) << cut.toStdString();
        EXPECT_LE(canvas.TextWidth(cut), width);
    }
}

TEST(CanvasDraw, CopiesPicturesWithClippingAndBlendsTransparency) {
    Canvas canvas(10, 10);
    QImage solid(4, 4, QImage::Format_RGB32);
    solid.fill(Red);
    // A 4×4 picture at (−2, 8) on a 10×10 canvas is clipped to its visible 2×2 corner.
    canvas.Draw(-2, 8, solid);
    EXPECT_EQ(CountPixels(canvas, Red), 2 * 2);
    EXPECT_EQ(canvas.GetPixel(0, 8), Red);
    EXPECT_EQ(canvas.GetPixel(1, 9), Red);

    QImage holes(4, 4, QImage::Format_ARGB32);
    holes.fill(Qt::transparent);
    holes.setPixel(1, 1, qRgba(0, 0, 255, 255));
    // Fully transparent pixels leave the canvas as it was, so only the single opaque pixel changes
    // the canvas: 100 − 4 − 1 white pixels remain.
    canvas.Draw(5, 5, holes);
    EXPECT_EQ(canvas.GetPixel(6, 6), Blue);
    EXPECT_EQ(canvas.GetPixel(5, 5), White);
    EXPECT_EQ(CountPixels(canvas, White), 100 - 4 - 1);
}

TEST(CanvasRepaint, CountsAndCallsTheHandler) {
    Canvas canvas(4, 4);
    int calls = 0;
    // Each Repaint increments the count and calls the handler once.
    canvas.SetRepaintHandler([&] { ++calls; });
    canvas.Repaint();
    canvas.Repaint();
    EXPECT_EQ(canvas.RepaintCount(), 2);
    EXPECT_EQ(calls, 2);
}

TEST(CanvasBitmap, IsRgb32At96Dpi) {
    const Canvas canvas(8, 6, Rgb(1, 2, 3));
    EXPECT_EQ(canvas.Image().format(), QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots per inch, rounded. The colour passed to the constructor fills
    // all 8 × 6 = 48 pixels.
    EXPECT_EQ(canvas.Image().dotsPerMeterX(), 3780);
    EXPECT_EQ(canvas.Image().dotsPerMeterY(), 3780);
    EXPECT_EQ(CountPixels(canvas, Rgb(1, 2, 3)), 48);
}

} // namespace
} // namespace vx30
