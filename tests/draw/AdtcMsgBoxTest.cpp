/*
 * Checks the message box for the newest trouble code, drawn on a Canvas. InitAdtcMsgBox must run
 * first: it binds the box to its canvas and works out the line positions from the canvas height
 * and the height of "A" in Arial 12. DrawAdtcMsgBox then paints either the idle white box or the
 * red alert box with the lit lamps and three yellow lines, and fails while unbound.
 * AdtcMsgBoxRefresh reads the alert and the newest record from LiveTables, fills the string info,
 * redraws when needed and returns the cursor to show. AdtcBoxToolTip joins the lines.
 */
#include "DrawTestSupport.h"

#include "draw/AdtcMsgBox.h"
#include "protocol/LiveTables.h"

namespace vx30 {
namespace {

using namespace drawtest;
using AdtcBoxColours::Navy;

const QRgb Red = Rgb(255, 0, 0);
const QRgb White = Rgb(255, 255, 255);
const QRgb Yellow = Rgb(255, 255, 0);
const QRgb Marker = Rgb(1, 2, 3); // a colour the box never draws

// Half the height of "A" in the box's font, as InitAdtcMsgBox measures it.
int HalfHeightOfA() {
    // Measures on a separate probe canvas so the box's own image keeps its font. The half is
    // rounded down by integer division.
    Canvas probe(10, 10);
    probe.SetFont({"Arial", 12, Rgb(0, 0, 0), false});
    return probe.TextHeight(std::string("A")) / 2;
}

class MessageBox : public ::testing::Test {
protected:
    // Every case starts with the box already bound to the fixture's 490×82 image.
    MessageBox() { InitAdtcMsgBox(box, image); }

    // The cell of a text drawn at (x, y) in the box's font.
    CanvasRect TextCell(int x, int y, const std::string& text) {
        image.SetFont({"Arial", 12, Yellow, false});
        return {x, y, x + image.TextWidth(text), y + image.TextHeight(text)};
    }

    Canvas image{490, 82};
    TADTC_MsgBox box;
    GaugeImageList icons = SolidIcons();
};

TEST_F(MessageBox, ThreeTextLinesASixthOfTheHeightApart) {
    const int h = HalfHeightOfA();
    // Arial 12 pt is 16 pixels high; its cell a few more.
    EXPECT_GE(h, 8);
    EXPECT_LE(h, 10);
    EXPECT_EQ(box.BoxImage, &image);
    EXPECT_EQ(Describe(box.BoxRect), "(0, 0, 490, 82)");
    // a = (82 - 8) / 6 = 12.
    EXPECT_EQ(box.HoursX, 32);
    // The lines sit at a, 3a and 5a below a 4-pixel margin, each raised by half the height of "A":
    // 16, 40 and 64, less h.
    EXPECT_EQ(box.HoursY, 4 + 12 - h);
    EXPECT_EQ(box.SpnX, 6);
    EXPECT_EQ(box.SpnY, 4 + 36 - h);
    EXPECT_EQ(box.FmiX, 6);
    EXPECT_EQ(box.FmiY, 4 + 60 - h);
    EXPECT_EQ(box.FontSize, 12);
    EXPECT_EQ(box.FontName, "Arial");
    EXPECT_EQ(image.Font().Name, "Arial");
    EXPECT_EQ(image.Font().Size, 12);
    EXPECT_FALSE(image.Font().Bold);

    // Another size: a = (50 - 8) / 6 = 7, the fraction dropped.
    Canvas small(300, 50);
    TADTC_MsgBox other;
    InitAdtcMsgBox(other, small);
    EXPECT_EQ(other.HoursY, 4 + 7 - h);
    EXPECT_EQ(other.SpnY, 4 + 21 - h);
    EXPECT_EQ(other.FmiY, 4 + 35 - h);
}

TEST_F(MessageBox, IdleIsWhiteWithNavyBorderAndSignOnly) {
    TADTC_StringInfo info;
    info.HoursLine = "Engine Hour=6.15 , Occur Counter=3";
    info.ProtectLamp = info.AmberLamp = info.RedLamp = info.MilLamp = 1;
    // Every line is filled and every lamp is lit, to show that the idle drawing ignores them.
    ASSERT_TRUE(DrawAdtcMsgBox(box, false, info, &icons));
    EXPECT_EQ(box.BackColor, White);
    for (const CanvasPoint p :
         {CanvasPoint{0, 0}, {1, 1}, {489, 81}, {488, 80}, {245, 0}, {0, 41}}) {
        EXPECT_EQ(image.GetPixel(p.X, p.Y), Navy) << p.X << "," << p.Y;
    }
    EXPECT_EQ(image.GetPixel(2, 2), White);
    EXPECT_EQ(image.GetPixel(487, 79), White);
    // The sign icon is 24 pixels square at (4, 4) in both states.
    EXPECT_EQ(Describe(BoxOfColour(image, IconColour(AdtcSignImage))), "(4, 4, 28, 28)");
    // Idle shows neither texts nor lamps, whatever the string info holds.
    EXPECT_EQ(CountPixels(image, Yellow), 0);
    for (int lamp = 0; lamp < 4; ++lamp) {
        EXPECT_EQ(CountPixels(image, IconColour(AdtcFirstLampImage + lamp)), 0) << lamp;
    }
    // One draw calls Repaint once on the bound canvas.
    EXPECT_EQ(image.RepaintCount(), 1);
}

TEST_F(MessageBox, AlertingIsRedWithLitLampsAtTheirPlaces) {
    TADTC_StringInfo info;
    info.AmberLamp = 1;
    info.MilLamp = 1;
    // Lamps map in field order to icons 19 to 22: ProtectLamp, AmberLamp, RedLamp and MilLamp.
    ASSERT_TRUE(DrawAdtcMsgBox(box, true, info, &icons));
    EXPECT_EQ(box.BackColor, Red);
    EXPECT_EQ(image.GetPixel(2, 2), Red);
    EXPECT_EQ(image.GetPixel(487, 79), Red);
    EXPECT_EQ(image.GetPixel(0, 0), Navy);
    EXPECT_EQ(image.GetPixel(1, 1), Navy);
    EXPECT_EQ(Describe(BoxOfColour(image, IconColour(AdtcSignImage))), "(4, 4, 28, 28)");
    // Lamps at right - 124, - 94, - 64, - 34: only the lit ones.
    EXPECT_EQ(CountPixels(image, IconColour(19)), 0);
    // 490 − 94 = 396 and 490 − 34 = 456. Each lamp takes 24 pixels, and they are 30 apart.
    EXPECT_EQ(Describe(BoxOfColour(image, IconColour(20))), "(396, 4, 420, 28)");
    EXPECT_EQ(CountPixels(image, IconColour(21)), 0);
    EXPECT_EQ(Describe(BoxOfColour(image, IconColour(22))), "(456, 4, 480, 28)");

    info.ProtectLamp = info.RedLamp = 1;
    info.AmberLamp = info.MilLamp = 0;
    // Each draw repaints the whole box, so the lamps lit before disappear when their fields are
    // cleared.
    DrawAdtcMsgBox(box, true, info, &icons);
    EXPECT_EQ(Describe(BoxOfColour(image, IconColour(19))), "(366, 4, 390, 28)");
    EXPECT_EQ(Describe(BoxOfColour(image, IconColour(21))), "(426, 4, 450, 28)");
    EXPECT_EQ(CountPixels(image, IconColour(20)), 0);
    EXPECT_EQ(CountPixels(image, IconColour(22)), 0);
}

TEST_F(MessageBox, EachLineInYellowInsideItsOwnTextCell) {
    struct Case {
        const char* Name;
        // Member pointers let one loop check each line against its own position fields in the box.
        std::string TADTC_StringInfo::*Line;
        int16_t TADTC_MsgBox::*X;
        int16_t TADTC_MsgBox::*Y;
    };
    const Case cases[] = {
        {"hours", &TADTC_StringInfo::HoursLine, &TADTC_MsgBox::HoursX, &TADTC_MsgBox::HoursY},
        {"spn", &TADTC_StringInfo::SpnLine, &TADTC_MsgBox::SpnX, &TADTC_MsgBox::SpnY},
        {"fmi", &TADTC_StringInfo::FmiLine, &TADTC_MsgBox::FmiX, &TADTC_MsgBox::FmiY},
    };
    const std::string text = "FMI=3 Voltage above normal";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TADTC_StringInfo info;
        // Only this line is filled. The other two stay empty, so all the yellow belongs to it.
        info.*c.Line = text;
        DrawAdtcMsgBox(box, true, info, &icons);
        const CanvasRect drawn = BoxOfColour(image, Yellow);
        const CanvasRect cell = TextCell(box.*c.X, box.*c.Y, text);
        EXPECT_GT(drawn.Right, drawn.Left);
        EXPECT_TRUE(Within(drawn, cell)) << Describe(drawn) << " in " << Describe(cell);
        // The glyphs fill most of their cell's width.
        EXPECT_GT(drawn.Right - drawn.Left, (cell.Right - cell.Left) * 8 / 10);
    }
}

TEST_F(MessageBox, ALongFmiTextLeavesTheBorderWhole) {
    TADTC_StringInfo info;
    info.FmiLine = "FMI=18 Data valid but below normal operating range - Moderately Severe Level.";
    DrawAdtcMsgBox(box, true, info, &icons);
    // The text reaches past x 440, so it would touch the right border if it were not kept inside.
    EXPECT_GT(BoxOfColour(image, Yellow).Right, 440); // the text runs nearly to the edge
    // Both columns of the two-pixel border on the right.
    for (int y = 0; y < 82; ++y) {
        // Column 489 is navy over its full height, and column 488 from row 1 to row 80, as the
        // border draws them.
        ASSERT_EQ(image.GetPixel(489, y), Navy) << y;
    }
    for (int y = 1; y < 81; ++y) {
        ASSERT_EQ(image.GetPixel(488, y), Navy) << y;
    }
}

// The smallest rectangle of pixels in `area` that are not the colour.
CanvasRect BoxNotOfColour(const Canvas& canvas, QRgb colour, CanvasRect area) {
    // The box starts inverted over the area, so the first differing pixel sets every edge. An area
    // with no differing pixel returns an empty rectangle.
    CanvasRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (canvas.GetPixel(x, y) != colour) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    // The test is Right <= Left rather than Right == 0, because the area need not start at column
    // 0.
    return box.Right <= box.Left ? CanvasRect{} : box;
}

// A line too long for the box ends in "…" inside it: the last columns of
// its ink are dots low in the line, not a letter cut off at the border.
TEST_F(MessageBox, ALineTooLongForTheBoxEndsInAnEllipsis) {
    struct Case {
        const char* Name;
        std::string TADTC_StringInfo::*Line;
        int16_t TADTC_MsgBox::*X;
        int16_t TADTC_MsgBox::*Y;
        // The hours line must end 6 pixels before the first lamp, at 490 − 124 = 366. The other
        // lines must end 6 pixels before the box's right edge.
        int Right; // where the line must end
    };
    const Case cases[] = {
        {"hours, before the lamps", &TADTC_StringInfo::HoursLine, &TADTC_MsgBox::HoursX,
         &TADTC_MsgBox::HoursY, 490 - 124 - 6},
        {"spn", &TADTC_StringInfo::SpnLine, &TADTC_MsgBox::SpnX, &TADTC_MsgBox::SpnY, 490 - 6},
        {"fmi", &TADTC_StringInfo::FmiLine, &TADTC_MsgBox::FmiX, &TADTC_MsgBox::FmiY, 490 - 6},
    };
    const std::string longLine = "FMI=18 Data valid but below normal operating range - "
                                 "Moderately Severe Level, and then some more words";
    image.SetFont({"Arial", 12, Yellow, false});
    const int ellipsis = image.TextWidth(QString(QChar(0x2026)));
    const int lineHeight = image.TextHeight(longLine);
    // Needed so that the dot window from ink.Right − ellipsis + 2 to ink.Right has at least two
    // columns.
    ASSERT_GT(ellipsis, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TADTC_StringInfo info;
        info.*c.Line = longLine;
        // With the protect lamp lit, the check at the end shows that the cut hours line leaves the
        // lamp at x 366 untouched.
        info.ProtectLamp = 1;
        DrawAdtcMsgBox(box, true, info, &icons);
        // The line's ink, up to the lamps on the hours row and the border
        // on the others.
        const int top = box.*c.Y;
        // The scan stops at the lamp on the hours row, and before the 2-pixel border on the
        // others, so only the line's own ink is counted.
        const int areaRight = c.Line == &TADTC_StringInfo::HoursLine ? 490 - 124 : 490 - 2;
        const CanvasRect ink =
            BoxNotOfColour(image, Red, {box.*c.X, top, areaRight, top + lineHeight});
        EXPECT_LE(ink.Right, c.Right) << Describe(ink);
        // The ink must end within three ellipsis widths of the limit, so a line cut much too early
        // fails.
        EXPECT_GT(ink.Right, c.Right - 3 * ellipsis) << Describe(ink); // cut at the limit
        // The last columns of ink must be at most 3 rows tall and lie in the lower half of the
        // line, which is how dots look and a cut letter does not.
        const CanvasRect dots =
            BoxNotOfColour(image, Red, {ink.Right - ellipsis + 2, ink.Top, ink.Right, ink.Bottom});
        EXPECT_LE(dots.Bottom - dots.Top, 3) << Describe(dots);
        EXPECT_GE(dots.Top, ink.Top + (ink.Bottom - ink.Top) / 2) << Describe(dots);
        // The lamp is whole: the hours line stops before it.
        EXPECT_EQ(Describe(BoxOfColour(image, IconColour(19))), "(366, 4, 390, 28)");
    }
}

TEST(MessageBoxToolTip, HoldsTheLinesWholeAndLeavesOutEmptyOnes) {
    TADTC_StringInfo info;
    // With every line empty the tool tip is empty. Lines are joined by newlines in the order
    // hours, SPN, FMI, and empty ones are skipped.
    EXPECT_EQ(AdtcBoxToolTip(info), "");
    info.HoursLine = "Engine Hour=6.15 , Occur Counter=3";
    info.FmiLine = "FMI=18 Data valid but below normal operating range - Moderately Severe Level.";
    EXPECT_EQ(AdtcBoxToolTip(info), info.HoursLine + "\n" + info.FmiLine);
    info.SpnLine = "190 - Engine Speed";
    EXPECT_EQ(AdtcBoxToolTip(info), info.HoursLine + "\n" + info.SpnLine + "\n" + info.FmiLine);
}

TEST(MessageBoxUnbound, DrawingWithoutInitFails) {
    TADTC_MsgBox box;
    // Without InitAdtcMsgBox the box has no canvas, so drawing returns false even with null icons.
    EXPECT_FALSE(DrawAdtcMsgBox(box, true, {}, nullptr));
}

class MessageBoxRefresh : public MessageBox {
protected:
    MessageBoxRefresh() {
        tables.ParameterList[21] = {1, 1}; // newest record 1
        // One record: lamp status 0x44, FMI 3, occurrence count 2, SPN 190. No name text is loaded
        // for it.
        tables.AdtcList[0] = {1, {0x44, 3, 2, 190, 123}};
        // Starts from the idle box already drawn, so each case can see what Refresh changes.
        DrawAdtcMsgBox(box, false, info, &icons);
    }

    // Sets the alert value in ParameterList[28] and refreshes once. The shown flag keeps the box's
    // state from one call to the next.
    AdtcCursor Refresh(int32_t alert) {
        tables.ParameterList[28] = {1, alert};
        return AdtcMsgBoxRefresh(box, info, shown, tables, names, 0, &icons);
    }

    LiveTables tables;
    ItemTextGrid names;
    TADTC_StringInfo info;
    bool shown = false;
};

TEST_F(MessageBoxRefresh, AlertFromThreeToZeroDrawsIdleOnceThenLeavesTheBox) {
    EXPECT_EQ(Refresh(3), AdtcCursor::HandPoint);
    EXPECT_TRUE(shown);
    EXPECT_EQ(image.GetPixel(487, 79), Red);
    // The hours line takes its occurrence count from the record, and lamp status 0x44 lights the
    // amber and the malfunction lamp.
    EXPECT_EQ(info.HoursLine, "Engine Hour=6.15 , Occur Counter=2");
    EXPECT_EQ(info.AmberLamp, 1);
    EXPECT_GT(CountPixels(image, IconColour(22)), 0);

    // Every alerting refresh draws the box again.
    image.SetPixel(100, 60, Marker);
    EXPECT_EQ(Refresh(3), AdtcCursor::HandPoint);
    EXPECT_NE(image.GetPixel(100, 60), Marker);

    // When the alert drops to 0, the first refresh draws the idle box once, clears shown and
    // returns Default.
    EXPECT_EQ(Refresh(0), AdtcCursor::Default);
    EXPECT_FALSE(shown);
    EXPECT_EQ(image.GetPixel(487, 79), White);
    EXPECT_EQ(CountPixels(image, Yellow), 0);

    image.SetPixel(100, 60, Marker);
    const int repaints = image.RepaintCount();
    // A second refresh at alert 0 returns Unchanged, leaves the marker in place and adds no
    // repaint.
    EXPECT_EQ(Refresh(0), AdtcCursor::Unchanged);
    EXPECT_EQ(image.GetPixel(100, 60), Marker);
    EXPECT_EQ(image.RepaintCount(), repaints);
}

TEST_F(MessageBoxRefresh, AlertWithAnEmptyNewestEntryShowsTheRedBoxWithoutTexts) {
    // The newest-record pointer now names an empty entry. The alert still shows red, but no lines
    // or lamps are drawn.
    tables.ParameterList[21] = {1, 9};
    EXPECT_EQ(Refresh(1), AdtcCursor::HandPoint);
    EXPECT_EQ(image.GetPixel(487, 79), Red);
    EXPECT_EQ(CountPixels(image, Yellow), 0);
    for (int lamp = 0; lamp < 4; ++lamp) {
        EXPECT_EQ(CountPixels(image, IconColour(AdtcFirstLampImage + lamp)), 0) << lamp;
    }
}

TEST(MessageBoxRefreshUnbound, DoesNothingBeforeInit) {
    TADTC_MsgBox box;
    TADTC_StringInfo info;
    LiveTables tables;
    ItemTextGrid names;
    tables.ParameterList[28] = {1, 1};
    bool shown = false;
    // An unbound box changes nothing: the cursor is Unchanged and shown stays false, even with the
    // alert set.
    EXPECT_EQ(AdtcMsgBoxRefresh(box, info, shown, tables, names, 0, nullptr),
              AdtcCursor::Unchanged);
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace vx30
