/*
 * Checks what the curve graph draws around its plot: text measurement through CanvasGraphSurface,
 * the margins the layout leaves, the double outer frame and the plot frame, the grid and ticks,
 * the scale and time labels, erasing the curve, the repaint count of each call, and the item icon.
 * Most tests use CurveImageTest. Its Layout fills graph from the image's surface and must run
 * before DrawAxes, DrawCurve or ClearPlot, because those read the plot edges and sizes that Layout
 * sets. Expected positions come from the graph's own fields, so one test body covers every item
 * and window.
 */
#include "CurveGraphFixture.h"
#include "DrawTestSupport.h"

#include "draw/CanvasGraphSurface.h"
#include "draw/CurveDrawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vx30 {
namespace {

using drawtest::CurveImageTest;
using drawtest::NearestEven;

const QRgb Black = Rgb(0, 0, 0);
const QRgb White = Rgb(255, 255, 255);
// The grid colour, as these tests read it from the image.
const QRgb Silver = Rgb(192, 192, 192);

// The surface measures text in the image's face at the size it is given, and the image's own font
// size of 8 stays as it was.
TEST(CanvasGraphSurface, MeasuresWithTheCanvasFaceAtTheAskedSizeAndLeavesTheFontAlone) {
    Canvas image = MakeCurveImage();
    EXPECT_EQ(image.Font().Name, CurveLabelFontName);
    const CanvasGraphSurface surface(image);
    const GraphRect clip = surface.ClipRect();
    EXPECT_EQ(clip.Left, 0);
    EXPECT_EQ(clip.Top, 0);
    // The right and bottom edges are exclusive: the drawable pixels run from 0 to 925 and from 0
    // to 528.
    EXPECT_EQ(clip.Right, 926);
    EXPECT_EQ(clip.Bottom, 529);

    Canvas reference(10, 10);
    reference.SetFontName(image.Font().Name);
    reference.SetFontSize(11);
    // The last text is a single non-ASCII sign, so it checks that multibyte text is measured the
    // same way on both sides.
    for (const char* text : {"9000", "210", "60", "12:34", "\u2103"}) {
        EXPECT_EQ(surface.TextWidth(text, 11), reference.TextWidth(std::string(text))) << text;
    }
    EXPECT_EQ(surface.TextHeight("12:34", 11), reference.TextHeight(std::string("12:34")));
    EXPECT_GT(surface.TextWidth("9000", 11), surface.TextWidth("9000", 8));
    EXPECT_EQ(image.Font().Size, 8);
}

// With a time-label height h, the layout leaves 22 columns to the right, 12 rows at the top and h
// + 14 rows below.
TEST_F(CurveImageTest, LayoutLeavesRoomForTheWidestValueLabelAndTheTimeLabels) {
    const CanvasGraphSurface surface(image);
    const int32_t timeHeight = surface.TextHeight("12:34", 11);
    for (int item = 1; item <= CurveItemCount; ++item) {
        Layout(item, 2);
        const std::string maximum = std::to_string(CurveItem(item).ValueMaximum);
        // The test takes the maximum's text as the one that sets the left margin.
        EXPECT_EQ(graph.PlotLeft, surface.TextWidth(maximum, 11) + 13) << item;
        EXPECT_EQ(graph.PlotRight, 926 - 22);
        EXPECT_EQ(graph.PlotTop, 12);
        EXPECT_EQ(graph.PlotBottom, 529 - timeHeight - 14);
        // PlotWidth is the distance from the first inner column to the last, so PlotLeft + 1 +
        // PlotWidth lands on PlotRight - 1. PlotHeight works the same way from PlotBottom - 1 up
        // to PlotTop + 1.
        EXPECT_EQ(graph.PlotWidth, graph.PlotRight - graph.PlotLeft - 2);
        EXPECT_EQ(graph.PlotHeight, graph.PlotBottom - graph.PlotTop - 2);
    }
}

// The image is filled red first, so any pixel DrawAxes fails to paint shows up in the count at 66.
TEST_F(CurveImageTest, AxesDrawTheDoubleOuterFrameAndThePlotFrame) {
    Layout(1, 2);
    image.SetBrush(Rgb(255, 0, 0));
    image.FillRect(image.ClipRect()); // nothing of this may survive
    DrawAxes(graph, image, 0);

    EXPECT_EQ(drawtest::CountPixels(image, Rgb(255, 0, 0)), 0);
    // Each edge of the outer frame is two pixels thick: columns 0, 1, 924 and 925, and rows 0, 1,
    // 527 and 528.
    for (int y = 0; y < 529; ++y) {
        ASSERT_EQ(image.GetPixel(0, y), Black) << y;
        ASSERT_EQ(image.GetPixel(925, y), Black) << y;
        if (y >= 1 && y <= 527) {
            ASSERT_EQ(image.GetPixel(1, y), Black) << y;
            ASSERT_EQ(image.GetPixel(924, y), Black) << y;
        }
    }
    for (int x = 0; x < 926; ++x) {
        ASSERT_EQ(image.GetPixel(x, 0), Black) << x;
        ASSERT_EQ(image.GetPixel(x, 528), Black) << x;
        if (x >= 1 && x <= 924) {
            ASSERT_EQ(image.GetPixel(x, 1), Black) << x;
            ASSERT_EQ(image.GetPixel(x, 527), Black) << x;
        }
    }
    // Inside the double frame: white, except labels, ticks and the plot.
    EXPECT_EQ(drawtest::CountPixels(image, White, {2, 2, 8, 527}), 6 * 525);
    // The margin right of the plot, down to the bottom frame row.
    EXPECT_EQ(drawtest::CountPixels(image, White, {graph.PlotRight + 1, 2, 924, graph.PlotBottom}),
              (923 - graph.PlotRight) * (graph.PlotBottom - 2));
    // The margin above the plot, from the plot's left edge.
    EXPECT_EQ(drawtest::CountPixels(image, White, {graph.PlotLeft, 2, 924, graph.PlotTop}),
              (924 - graph.PlotLeft) * (graph.PlotTop - 2));

    for (int32_t x = graph.PlotLeft; x <= graph.PlotRight; ++x) {
        ASSERT_EQ(image.GetPixel(x, graph.PlotTop), Black) << x;
        ASSERT_EQ(image.GetPixel(x, graph.PlotBottom), Black) << x;
    }
    for (int32_t y = graph.PlotTop; y <= graph.PlotBottom; ++y) {
        ASSERT_EQ(image.GetPixel(graph.PlotLeft, y), Black) << y;
        ASSERT_EQ(image.GetPixel(graph.PlotRight, y), Black) << y;
    }
    // Between the frame lines: the plot background and the grid only.
    const CanvasRect inside{graph.PlotLeft + 1, graph.PlotTop + 1, graph.PlotRight,
                            graph.PlotBottom};
    const int area = (inside.Right - inside.Left) * (inside.Bottom - inside.Top);
    EXPECT_EQ(drawtest::CountPixels(image, PlotBackColour, inside) +
                  drawtest::CountPixels(image, Silver, inside),
              area);
    // Grid lines are thin, so the background must hold more than half the inner pixels.
    EXPECT_GT(drawtest::CountPixels(image, PlotBackColour, inside), area / 2);
}

// Every item and window: grid lines exactly at i/divisions of the plot
// between the frame lines, none on the frame's neighbours, and the ticks
// beside them.
TEST_F(CurveImageTest, GridLinesAndTicksDivideThePlotEvenly) {
    for (int item = 1; item <= CurveItemCount; ++item) {
        for (int window = 0; window < TimeWindowCount; ++window) {
            SCOPED_TRACE("item " + std::to_string(item) + ", window " + std::to_string(window));
            Layout(item, window);
            DrawAxes(graph, image, 0);

            std::vector<int32_t> expectedRows;
            for (int i = 0; i <= graph.ValueDivisions; ++i) {
                // i = 0 gives PlotBottom - 1, the lowest inner row, and i = ValueDivisions gives
                // PlotTop + 1.
                const int32_t y =
                    NearestEven(graph.PlotBottom - 1.0 -
                                static_cast<double>(i) * graph.PlotHeight / graph.ValueDivisions);
                // Each value tick is four pixels, from PlotLeft - 4 to PlotLeft - 1, and PlotLeft
                // - 5 stays white as the gap before its label.
                for (int32_t x = graph.PlotLeft - 4; x < graph.PlotLeft; ++x) {
                    EXPECT_EQ(image.GetPixel(x, y), Black) << "value tick " << i;
                }
                EXPECT_EQ(image.GetPixel(graph.PlotLeft - 5, y), White) << "value tick " << i;
                if (i > 0 && i < graph.ValueDivisions) {
                    // Inserting at the front orders the rows top to bottom, the order the scan
                    // below finds them in.
                    expectedRows.insert(expectedRows.begin(), y);
                    // The line stops one column short of the right frame.
                    EXPECT_EQ(image.GetPixel(graph.PlotRight - 2, y), Silver);
                    EXPECT_EQ(image.GetPixel(graph.PlotRight - 1, y), PlotBackColour);
                }
            }
            std::vector<int32_t> silverRows;
            for (int32_t y = graph.PlotTop + 1; y < graph.PlotBottom; ++y) {
                // Grid rows are found from the first inner column. Each must cover PlotRight - 2 -
                // PlotLeft pixels, from PlotLeft + 1 to PlotRight - 2.
                if (image.GetPixel(graph.PlotLeft + 1, y) == Silver) {
                    silverRows.push_back(y);
                    EXPECT_EQ(
                        drawtest::CountPixels(image, Silver,
                                              {graph.PlotLeft + 1, y, graph.PlotRight - 1, y + 1}),
                        graph.PlotRight - 2 - graph.PlotLeft)
                        << "row " << y;
                }
            }
            EXPECT_EQ(silverRows, expectedRows);

            std::vector<int32_t> expectedColumns;
            for (int i = 0; i <= graph.TimeDivisions; ++i) {
                const int32_t x =
                    NearestEven(graph.PlotLeft + 1.0 +
                                static_cast<double>(i) * graph.PlotWidth / graph.TimeDivisions);
                // Time ticks take rows PlotBottom + 1 to PlotBottom + 4, and row PlotBottom + 5
                // stays white.
                for (int32_t y = graph.PlotBottom + 1; y < graph.PlotBottom + 5; ++y) {
                    EXPECT_EQ(image.GetPixel(x, y), Black) << "time tick " << i;
                }
                EXPECT_EQ(image.GetPixel(x, graph.PlotBottom + 5), White) << "time tick " << i;
                if (i > 0 && i < graph.TimeDivisions) {
                    expectedColumns.push_back(x);
                }
            }
            std::vector<int32_t> silverColumns;
            for (int32_t x = graph.PlotLeft + 1; x < graph.PlotRight; ++x) {
                // Vertical lines are found on row PlotBottom - 2. Each must cover all PlotHeight +
                // 1 inner rows, unlike the horizontal lines, which stop short of the right frame.
                if (image.GetPixel(x, graph.PlotBottom - 2) == Silver) {
                    silverColumns.push_back(x);
                    EXPECT_EQ(drawtest::CountPixels(
                                  image, Silver, {x, graph.PlotTop + 1, x + 1, graph.PlotBottom}),
                              graph.PlotHeight + 1)
                        << "column " << x;
                }
            }
            EXPECT_EQ(silverColumns, expectedColumns);
        }
    }
}

// Formats a minute of the day as hours and minutes: 735 gives "12:15". There is no wrap, so 1440
// gives "24:00".
std::string TwoDigits(int32_t minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

struct Label {
    std::string Text;
    int32_t Left, Top;
};

// The labels of DrawAxes, worked out from the scale and the window alone,
// at the tick positions.
std::vector<Label> ExpectedLabels(const CurveGraph& graph, const Canvas& metrics,
                                  int32_t firstMinute, const std::vector<int32_t>& rows,
                                  const std::vector<int32_t>& columns) {
    std::vector<Label> labels;
    // Half the label height, used to centre each value label on its tick row.
    const int32_t half = metrics.TextHeight(std::string("9")) / 2;
    // Integer step, so any remainder of the range is dropped from the intermediate labels.
    const int32_t step = (graph.ValueMaximum - graph.ValueMinimum) / graph.ValueDivisions;
    for (int i = 0; i <= graph.ValueDivisions; ++i) {
        const std::string text = std::to_string(graph.ValueMinimum + i * step);
        // Right-aligned so its exclusive right edge is PlotLeft - 5, which keeps that column white
        // between the label and the tick.
        labels.push_back({text, graph.PlotLeft - 5 - metrics.TextWidth(text), rows[i] - half});
    }
    for (int i = 0; i <= graph.TimeDivisions; ++i) {
        const std::string text =
            TwoDigits(firstMinute + i * graph.WindowMinutes / graph.TimeDivisions);
        // Centred on the tick column, with its top two rows below the white row that ends the
        // tick.
        labels.push_back({text, columns[i] - metrics.TextWidth(text) / 2, graph.PlotBottom + 7});
    }
    return labels;
}

struct LabelCase {
    int Item;
    int Window;
    int32_t FirstMinute;
    const char* FirstValue;
    const char* LastValue;
    const char* FirstTime;
    const char* LastTime;
};

// Each label is its text, black on a white cell, with the box the layout
// gives it; nothing else is written around the plot.
TEST_F(CurveImageTest, LabelsShowTheScaleAndTheWindowInTheirBoxes) {
    // Each case fixes the first and last texts of both label runs. For example, 61 with a
    // 240-minute window runs from "01:01" to "05:01".
    const LabelCase cases[] = {
        {1, 6, 960, "0", "9000", "16:00", "24:00"}, // the 8-hour window ending the day
        {2, 0, 0, "-40", "210", "00:00", "00:10"},   {3, 2, 735, "0", "60", "12:15", "12:45"},
        {6, 4, 1320, "0", "1000", "22:00", "24:00"}, {8, 5, 61, "0", "3500", "01:01", "05:01"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::string("item ") + std::to_string(c.Item) + " window " +
                     std::to_string(c.Window));
        Layout(c.Item, c.Window);
        DrawAxes(graph, image, c.FirstMinute);

        // A one-pixel canvas used only to measure at size 11, the size the surface was asked for.
        Canvas metrics(1, 1);
        metrics.SetFontName(CurveLabelFontName);
        metrics.SetFontSize(11);
        const std::vector<Label> labels =
            ExpectedLabels(graph, metrics, c.FirstMinute, ValueTickRows(), TimeTickColumns());
        // One label for each value tick and each time tick.
        ASSERT_EQ(labels.size(),
                  static_cast<size_t>(graph.ValueDivisions + graph.TimeDivisions + 2));
        EXPECT_EQ(labels.front().Text, c.FirstValue);
        EXPECT_EQ(labels[graph.ValueDivisions].Text, c.LastValue);
        EXPECT_EQ(labels[graph.ValueDivisions + 1].Text, c.FirstTime);
        EXPECT_EQ(labels.back().Text, c.LastTime);

        // The same texts written on a blank surface, in the same order.
        Canvas expected(CurveImageWidth, CurveImageHeight);
        expected.SetFontName(CurveLabelFontName);
        expected.SetFontSize(11);
        expected.SetFontColor(Black);
        expected.SetBrush(White);
        // With a white brush each text is written on a white cell, the same look DrawAxes must
        // give.
        for (const Label& label : labels) {
            expected.TextOut(label.Left, label.Top, label.Text);
        }
        // Every box has the height of "9", the height used to centre the value labels.
        const int32_t height = metrics.TextHeight(std::string("9"));
        std::vector<CanvasRect> boxes;
        for (const Label& label : labels) {
            const CanvasRect box{label.Left, label.Top, label.Left + metrics.TextWidth(label.Text),
                                 label.Top + height};
            // Every label must fit inside the double frame.
            ASSERT_TRUE(drawtest::Within(box, {2, 2, 924, 527})) << label.Text;
            // A box with some white and some non-white pixels has both a visible glyph and its
            // cell.
            EXPECT_GT(drawtest::CountPixels(expected, White, box), 0) << label.Text;
            EXPECT_LT(drawtest::CountPixels(expected, White, box),
                      (box.Right - box.Left) * (box.Bottom - box.Top))
                << label.Text;
            EXPECT_TRUE(drawtest::SameInside(image.Image(), expected.Image(), box))
                << label.Text << " at " << drawtest::Describe(box);
            boxes.push_back(box);
        }
        // Paint the checked boxes over, so that what is left is the rest.
        image.SetBrush(White);
        for (const CanvasRect& box : boxes) {
            image.FillRect(box);
        }
        // Apart from the labels, only the ticks stand outside the plot frame.
        image.SetBrush(White);
        // Whitening the plot frame as well leaves only the ticks in black.
        image.FillRect(PlotFrame());
        // Each tick is four pixels long.
        const int ticks = 4 * (graph.ValueDivisions + 1) + 4 * (graph.TimeDivisions + 1);
        EXPECT_EQ(drawtest::CountPixels(image, Black, {2, 2, 924, 527}), ticks);
        // The inner region is 922 by 525 pixels, and each of them must be either white or a tick
        // pixel.
        EXPECT_EQ(drawtest::CountPixels(image, White, {2, 2, 924, 527}) + ticks, 922 * 525);
    }
}

TEST_F(CurveImageTest, ClearPlotErasesTheCurveAndTouchesNothingOutsideThePlot) {
    Layout(1, 0);
    DrawAxes(graph, image, 600);
    const QImage axes = image.Image().copy();
    // Seconds 36000 to 36599 are minutes 600 to 609, so they fill the window starting at minute
    // 600 that was drawn just above.
    RecordRange(36000, 36600, 4000 * 8);
    DrawCurve(graph, image, 600, *record);
    // Makes sure a real curve is there to erase.
    ASSERT_GT(drawtest::CountPixels(image, CurveColour), 800);
    // Marks of another owner outside the plot must survive.
    image.SetPixel(5, 5, Rgb(255, 0, 0));
    image.SetPixel(graph.PlotRight + 1, graph.PlotBottom + 1, Rgb(255, 0, 0));

    const QImage before = image.Image().copy();
    // ClearPlot must show the surface exactly once.
    const int repaints = image.RepaintCount();
    ClearPlot(graph, image);
    EXPECT_EQ(image.RepaintCount(), repaints + 1);
    // Every changed pixel lies within the plot frame, and the plot comes back exactly as DrawAxes
    // left it.
    EXPECT_TRUE(drawtest::Within(drawtest::ChangedBox(before, image.Image()), PlotFrame()));
    EXPECT_TRUE(drawtest::SameInside(image.Image(), axes, PlotFrame()));
    EXPECT_EQ(drawtest::CountPixels(image, CurveColour), 0);
    EXPECT_EQ(image.GetPixel(5, 5), Rgb(255, 0, 0));
    EXPECT_EQ(image.GetPixel(graph.PlotRight + 1, graph.PlotBottom + 1), Rgb(255, 0, 0));
}

// Each drawing call ends with a single repaint of the surface.
TEST_F(CurveImageTest, AxesAndCurveEachShowTheSurfaceOnce) {
    Layout(2, 2);
    DrawAxes(graph, image, 0);
    EXPECT_EQ(image.RepaintCount(), 1);
    DrawCurve(graph, image, 0, *record);
    EXPECT_EQ(image.RepaintCount(), 2);
}

TEST(CurveIcon, ClearsToWhiteThenPutsTheItemsButtonPicture) {
    // Picture 10 of the solid icons is replaced by a sparse one with a single opaque pixel at (3,
    // 4).
    const std::vector<QImage> icons = [] {
        std::vector<QImage> list = drawtest::SolidIcons();
        // Picture 10 (oil pressure) is mostly transparent: what shows
        // through must be the white of the cleared icon.
        QImage sparse(24, 24, QImage::Format_ARGB32);
        sparse.fill(Qt::transparent);
        sparse.setPixel(3, 4, qRgb(1, 2, 3));
        list[10] = sparse;
        return list;
    }();
    struct {
        int Item;
        int Picture;
    } const cases[] = {{1, 1}, {2, 18}, {3, 15}, {4, 8}, {5, 9}, {7, 11}, {8, 3}};
    for (const auto& c : cases) {
        // Starting red means any pixel left unpainted would break the count.
        Canvas icon(24, 24, Rgb(255, 0, 0));
        DrawCurveIcon(icon, c.Item, icons);
        // A solid picture covers the whole icon in its own colour.
        EXPECT_EQ(drawtest::CountPixels(icon, drawtest::IconColour(c.Picture)), 24 * 24)
            << "item " << c.Item;
        EXPECT_EQ(icon.RepaintCount(), 1);
    }

    Canvas icon(24, 24, Rgb(255, 0, 0));
    DrawCurveIcon(icon, 6, icons);
    EXPECT_EQ(icon.GetPixel(3, 4), Rgb(1, 2, 3));
    // Only the one opaque pixel differs from the white the icon was cleared to.
    EXPECT_EQ(drawtest::CountPixels(icon, White), 24 * 24 - 1);

    // With an empty picture list the icon is just cleared to white.
    Canvas unlisted(24, 24, Rgb(255, 0, 0));
    DrawCurveIcon(unlisted, 1, {});
    EXPECT_EQ(drawtest::CountPixels(unlisted, White), 24 * 24);
}

} // namespace
} // namespace vx30
