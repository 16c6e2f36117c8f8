/*
 * Checks how one cell of the trouble-code grid is laid out and painted. The TroubleCodeCell
 * fixture fills a ProgramState with three records and a name text, then asks LayoutAdtcCell,
 * through Layout, which texts, pictures, fill and colours each column and row gets. PaintedCell
 * reuses that state and paints the same cell with DrawAdtcGridCell into a white QImage, then reads
 * the pixels back through a Canvas. Painted text is found by colour tests rather than exact
 * colours, because glyph edges are blended into the ground.
 */
#include "DrawTestSupport.h"

#include "draw/AdtcGridCell.h"
#include "session/ProgramState.h"

#include <QFontMetrics>
#include <QPainter>

namespace vx30 {
namespace {

using namespace drawtest;

const QRgb White = Rgb(255, 255, 255);
const QRgb Black = Rgb(0, 0, 0);

// The smallest rectangle of pixels that pass the test; empty when none do.
// Text is anti-aliased, and a thin font may not reach its full colour
// anywhere, so texts are found by what sets them apart from the ground.
template <class Test> CanvasRect BoxWhere(const Canvas& canvas, Test test) {
    // The box starts inverted (left at the width, right at 0), so the first passing pixel sets all
    // four edges; each hit sets Right to at least x + 1, so Right stays 0 only when no pixel
    // passes.
    CanvasRect box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Every x and y here lies inside the canvas, so the optional that GetPixel returns
            // always holds a value.
            if (test(*canvas.GetPixel(x, y))) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box.Right == 0 ? CanvasRect{} : box;
}

// The thresholds accept pure yellow and its blends with the red ground, but reject the red ground
// itself, which has only 32 green.
bool Yellowish(QRgb c) {
    // Yellow blended into the red row (255, 32, 32) gains green and loses blue.
    return qRed(c) > 200 && qGreen(c) > 100 && qBlue(c) < 40;
}

bool Dark(QRgb c) {
    // A grey level under 140 counts black glyph cores and their darker blended edges, and leaves
    // the white ground out.
    return qGray(c) < 140;
}

// Joins a text with its corner, such as "SPN Name at 178,2", so one comparison checks the words
// and the position together.
std::string TextOf(const AdtcCellText& t) {
    return t.Text.toStdString() + " at " + std::to_string(t.X) + "," + std::to_string(t.Y);
}

// Three records, newest third; record 3 is the code the cases look at.
class TroubleCodeCell : public ::testing::Test {
protected:
    TroubleCodeCell() {
        state.ParameterList[21] = {1, 3};
        state.ParameterList[22] = {1, 3};
        state.AdtcList[0] = {1, {0x00, 1, 1, 190, 20}};
        state.AdtcList[1] = {1, {0x00, 2, 1, 190, 40}};
        // The fields are, in the order the cases read them: lamp status, FMI, occurrence count,
        // SPN, and the value that column 1 shows as hours.
        state.AdtcList[2] = {1, {0x44, 3, 5, 110, 123}};
        // This cell supplies the name for SPN 110. Record 2's SPN 190 has no name, so its SPN line
        // is not drawn.
        state.ItemTexts.Cells[19][0] = "110 - Engine Coolant Temperature";
    }

    // Every case uses the fixture's state and the grid font's metrics, so expected positions can
    // be worked out with the same metrics.
    AdtcCellLayout Layout(int column, int row, CanvasRect cell) {
        return LayoutAdtcCell(state, column, row, cell, metrics);
    }

    ProgramState state;
    QFontMetrics metrics{AdtcGridFont()};
};

TEST_F(TroubleCodeCell, HeadingRowWritesTwoLinesInColumnsTwoAndThree) {
    // Texts sit 2 pixels in from the cell's left and top edges, and the second line is 24 pixels
    // lower: x 176 + 2 = 178, y 0 + 2 = 2, then 26.
    const CanvasRect spn{176, 0, 796, 48};
    AdtcCellLayout l = Layout(2, 0, spn);
    ASSERT_EQ(l.TextCount, 2);
    EXPECT_EQ(TextOf(l.Texts[0]), "SPN Name at 178,2");
    EXPECT_EQ(TextOf(l.Texts[1]), "FMI Name at 178,26");
    EXPECT_FALSE(l.Fill);
    EXPECT_EQ(l.TextColour, Black);

    l = Layout(3, 0, {797, 0, 959, 48});
    ASSERT_EQ(l.TextCount, 2);
    EXPECT_EQ(TextOf(l.Texts[0]), "Occur Counter at 799,2");
    EXPECT_EQ(TextOf(l.Texts[1]), "Message Lamp at 799,26");
    EXPECT_EQ(l.PictureCount, 0);

    // Columns 0 and 1 keep the grid's own heading texts.
    EXPECT_EQ(Layout(0, 0, {0, 0, 64, 48}).TextCount, 0);
    EXPECT_EQ(Layout(1, 0, {65, 0, 177, 48}).TextCount, 0);
}

TEST_F(TroubleCodeCell, NumberAndHoursCentredWithHalvesRoundedDown) {
    // Odd sums, so each half is rounded down: (3 + 68) / 2 = 35, (51 + 98) / 2 = 74.
    const CanvasRect cell{3, 51, 68, 98};
    const int h = metrics.height();
    // Column 0 holds the row number and column 1 the hours text. Both are centred by taking half
    // their width and half the font height, each halved with >> 1.
    AdtcCellLayout l = Layout(0, 1, cell);
    ASSERT_EQ(l.TextCount, 1);
    EXPECT_EQ(l.Texts[0].Text, "1");
    EXPECT_EQ(l.Texts[0].X, 35 - (metrics.horizontalAdvance("1") >> 1));
    EXPECT_EQ(l.Texts[0].Y, 74 - (h >> 1));

    l = Layout(1, 1, cell);
    ASSERT_EQ(l.TextCount, 1);
    EXPECT_EQ(l.Texts[0].Text, "6.15");
    EXPECT_EQ(l.Texts[0].X, 35 - (metrics.horizontalAdvance("6.15") >> 1));
    EXPECT_EQ(l.Texts[0].Y, 74 - (h >> 1));

    // Row 3 gives the number 3, so the number comes from the row, not the record.
    l = Layout(0, 3, cell);
    EXPECT_EQ(l.Texts[0].Text, "3");
}

TEST_F(TroubleCodeCell, SpnAndFmiLinesInColumnTwo) {
    AdtcCellLayout l = Layout(2, 1, {176, 49, 796, 97});
    ASSERT_EQ(l.TextCount, 2);
    EXPECT_EQ(TextOf(l.Texts[0]), "110 - Engine Coolant Temperature at 178,51");
    EXPECT_EQ(TextOf(l.Texts[1]),
              "FMI=3 Voltage above normal, or shorted to high source. at 178,75");

    // Language index 1 switches the FMI description to its Chinese text. The "FMI=3" prefix stays
    // the same.
    state.LanguageIndex = 1;
    l = Layout(2, 1, {176, 49, 796, 97});
    EXPECT_EQ(TextOf(l.Texts[1]), "FMI=3 電壓高於正常或高壓短路 at 178,75");
}

TEST_F(TroubleCodeCell, OccurrenceAndLitLampsInColumnThree) {
    // LampStatus 0x44: amber warning and malfunction lamps, at x offsets 32 and 92.
    AdtcCellLayout l = Layout(3, 1, {797, 49, 959, 97});
    ASSERT_EQ(l.TextCount, 1);
    EXPECT_EQ(TextOf(l.Texts[0]), "Occur Counter=5 at 799,51");
    ASSERT_EQ(l.PictureCount, 2);
    EXPECT_EQ(l.Pictures[0].Index, 20);
    EXPECT_EQ(l.Pictures[0].X, 797 + 32);
    EXPECT_EQ(l.Pictures[0].Y, 49 + 22);
    EXPECT_EQ(l.Pictures[1].Index, 22);
    EXPECT_EQ(l.Pictures[1].X, 797 + 92);

    // 0x03 (11 in the protect field) lights the protect lamp at offset 2.
    state.AdtcList[2].record.LampStatus = 0x03;
    l = Layout(3, 1, {797, 49, 959, 97});
    ASSERT_EQ(l.PictureCount, 1);
    EXPECT_EQ(l.Pictures[0].Index, 19);
    EXPECT_EQ(l.Pictures[0].X, 797 + 2);

    state.LanguageIndex = 1;
    l = Layout(3, 1, {797, 49, 959, 97});
    EXPECT_EQ(l.Texts[0].Text, "發生次數=5");
}

// The red fill needs both conditions: ParameterList[28] must hold 1 and the row must be 1. Alert 2
// and alert 0 give no fill on any of the four columns.
TEST_F(TroubleCodeCell, RedRowOnlyForAlertOneOnRowOne) {
    struct Case {
        int32_t Alert;
        int Row;
        bool Red;
    };
    const Case cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, false}, {0, 1, false}};
    for (const Case& c : cases) {
        state.ParameterList[28] = {1, c.Alert};
        for (int column = 0; column < 4; ++column) {
            const AdtcCellLayout l = Layout(column, c.Row, {0, 0, 100, 48});
            EXPECT_EQ(l.Fill, c.Red) << "alert " << c.Alert << " row " << c.Row;
            EXPECT_EQ(l.TextColour, c.Red ? AdtcGridColours::AlertText : Black);
            // FillColour is AlertRow even when Fill is false, so only Fill tells whether the cell
            // is filled.
            EXPECT_EQ(l.FillColour, AdtcGridColours::AlertRow);
        }
    }
}

TEST_F(TroubleCodeCell, EmptyRowsAndOutsideCellsGetNothing) {
    struct Case {
        const char* Why;
        int Column, Row;
    };
    // Rows and columns outside the grid's range, and a row whose entry is empty, all give no
    // texts, no pictures and no fill.
    const Case cases[] = {
        {"entry 99 is empty", 2, 4}, {"column 4", 4, 1}, {"column -1", -1, 1},
        {"row 101", 0, 101},         {"row -1", 0, -1},
    };
    for (const Case& c : cases) {
        const AdtcCellLayout l = Layout(c.Column, c.Row, {0, 0, 100, 48});
        EXPECT_EQ(l.TextCount + l.PictureCount, 0) << c.Why;
        EXPECT_FALSE(l.Fill) << c.Why;
    }
    state.ParameterList[22] = {1, 0}; // the controller holds no records
    // With the alert set to 1 but no records held, row 1 still gets neither content nor the red
    // fill.
    state.ParameterList[28] = {1, 1};
    const AdtcCellLayout l = Layout(3, 1, {0, 0, 100, 48});
    EXPECT_EQ(l.TextCount + l.PictureCount, 0);
    EXPECT_FALSE(l.Fill);
}

// Paints one cell into a 300×60 picture, so pixels around the cell show whether painting stayed
// inside it.
class PaintedCell : public TroubleCodeCell {
protected:
    PaintedCell() { picture.fill(White); }

    void Paint(int column, int row) {
        QPainter painter(&picture);
        painter.setFont(AdtcGridFont());
        DrawAdtcGridCell(painter, cell, column, row, state, &icons);
    }

    // Rebuilds the Canvas from the picture on each call, because Paint changes the picture after
    // any earlier copy was made.
    const Canvas& View() {
        view = Canvas(picture);
        return view;
    }

    QImage picture{300, 60, QImage::Format_RGB32};
    // This 1×1 canvas is replaced whenever View copies the picture in.
    Canvas view{1, 1};
    // Right and bottom are exclusive: the cell covers x 10..171 and y 5..52, which the edge checks
    // below confirm.
    const CanvasRect cell{10, 5, 172, 53};
    // SolidIcons gives each picture index its own flat colour, IconColour(index), so BoxOfColour
    // can find where each lamp landed.
    GaugeImageList icons = SolidIcons();
};

TEST_F(PaintedCell, AlertRowIsFilledRedWithYellowTextAndLamps) {
    state.ParameterList[28] = {1, 1};
    Paint(3, 1);
    const Canvas& c = View();
    // The fill covers exactly the cell: the first and last inside pixels are red, and the pixels
    // just past each edge stay white.
    EXPECT_EQ(c.GetPixel(10, 5), AdtcGridColours::AlertRow);
    EXPECT_EQ(c.GetPixel(171, 52), AdtcGridColours::AlertRow);
    EXPECT_EQ(c.GetPixel(9, 5), White);
    EXPECT_EQ(c.GetPixel(172, 52), White);
    EXPECT_EQ(c.GetPixel(10, 53), White);
    // The lamp offsets are counted from the cell corner: 10 + 32 = 42 and 5 + 22 = 27, and each
    // icon is 24 pixels square.
    EXPECT_EQ(Describe(BoxOfColour(c, IconColour(20))), "(42, 27, 66, 51)");
    EXPECT_EQ(Describe(BoxOfColour(c, IconColour(22))), "(102, 27, 126, 51)");
    const QString occurrence = "Occur Counter=5";
    // The occurrence text sits 2 pixels in from the cell corner at (10, 5), and its cell is as
    // wide and high as the grid font measures it.
    const CanvasRect textCell{12, 7, 12 + metrics.horizontalAdvance(occurrence),
                              7 + metrics.height()};
    const CanvasRect yellow = BoxWhere(c, Yellowish);
    EXPECT_GT(yellow.Right, yellow.Left);
    EXPECT_TRUE(Within(yellow, textCell)) << Describe(yellow) << " in " << Describe(textCell);
}

TEST_F(PaintedCell, OrdinaryRowKeepsTheGridsCellAndWritesBlack) {
    // No alert is set here, so the row is not filled and its text stays black.
    Paint(2, 2);
    const Canvas& c = View();
    EXPECT_EQ(CountPixels(c, AdtcGridColours::AlertRow), 0);
    EXPECT_EQ(c.GetPixel(10, 5), White);
    const CanvasRect black = BoxWhere(c, Dark);
    // Row 2 is record 2: SPN 190 without a name, so only the FMI line shows.
    const QString fmi = "FMI=2 Data erratic, intermittent or incorrect.";
    // The FMI line is the second line, at 5 + 26 = 31, and the black ink must fall inside its
    // measured cell.
    const CanvasRect fmiCell{12, 31, 12 + metrics.horizontalAdvance(fmi), 31 + metrics.height()};
    EXPECT_GT(black.Right, black.Left);
    EXPECT_TRUE(Within(black, fmiCell)) << Describe(black) << " in " << Describe(fmiCell);
}

// Drawing an alerting cell changes the pen's colour and may change the font. Both must be set back
// to the caller's values afterwards.
TEST_F(PaintedCell, LeavesThePaintersStateAsItWas) {
    QPainter painter(&picture);
    painter.setFont(AdtcGridFont());
    painter.setPen(QColor(10, 20, 30));
    state.ParameterList[28] = {1, 1};
    DrawAdtcGridCell(painter, cell, 3, 1, state, &icons);
    EXPECT_EQ(painter.pen().color(), QColor(10, 20, 30));
    EXPECT_EQ(painter.font(), AdtcGridFont());
}

TEST(AdtcGridGeometry, WidgetRectangleBecomesExclusiveEdges) {
    // CellRectOf turns x, y, width and height into exclusive edges: 12 + 64 = 76 and 16 + 48 = 64.
    EXPECT_EQ(Describe(CellRectOf(QRect(12, 16, 64, 48))), "(12, 16, 76, 64)");
    EXPECT_EQ(AdtcGridFont().pixelSize(), 16);
}

} // namespace
} // namespace vx30
