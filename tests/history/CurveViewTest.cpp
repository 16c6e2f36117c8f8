#include "history/CurveView.h"

#include "history/CurveItems.h"

#include "history/GraphFixtures.h"
#include "history/RecordFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace vx30 {
namespace {

LocalDateTime At(int hour, int minute, int second) {
    LocalDateTime t;
    t.Year = 2012;
    t.Month = 3;
    t.Day = 5;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    return t;
}

class CurveViewTest : public ::testing::Test {
protected:
    void SetUp() override { ShowCurveItem(recorder, surface); }

    RecorderFields recorder;
    testing::FixedTextSurface surface;
    ManualClock clock;
};

TEST_F(CurveViewTest, ChangingTheWindowKeepsItInsideTheDay) {
    const struct {
        int fromIndex;
        int32_t fromPosition;
        int toIndex;
        int32_t position;
    } cases[] = {
        {6, 900, 0, 900},  // 8 hours at 15:00 to 10 minutes: unchanged
        {0, 1430, 6, 960}, // 10 minutes at 23:50 to 8 hours: ends at 24:00
        {2, 1410, 3, 1380}, {0, 1430, 1, 1425}, {6, 0, 5, 0},
    };
    for (const auto& c : cases) {
        ChangeCurveWindow(recorder, c.fromIndex, surface);
        recorder.CurveView.ScrollPosition = c.fromPosition;
        const CurveRedraw redraw = ChangeCurveWindow(recorder, c.toIndex, surface);
        EXPECT_EQ(recorder.CurveView.ScrollPosition, c.position)
            << c.fromIndex << "->" << c.toIndex;
        EXPECT_EQ(recorder.CurveView.ScrollPageSize, TimeWindow(c.toIndex).Minutes);
        EXPECT_EQ(recorder.CurveView.Graph.WindowMinutes, TimeWindow(c.toIndex).Minutes);
        EXPECT_EQ(recorder.CurveView.TimeScaleIndex, c.toIndex);
        EXPECT_TRUE(redraw.Axes && redraw.Curve);
    }
}

TEST_F(CurveViewTest, AWindowIndexOutsideTheListChangesNothing) {
    recorder.CurveView.ScrollPosition = 100;
    for (const int index : {-1, 7, 99}) {
        const CurveRedraw redraw = ChangeCurveWindow(recorder, index, surface);
        EXPECT_FALSE(redraw.Axes || redraw.Curve || redraw.ItemControls);
        EXPECT_EQ(recorder.CurveView.TimeScaleIndex, 2);
        EXPECT_EQ(recorder.CurveView.ScrollPageSize, 30);
        EXPECT_EQ(recorder.CurveView.Graph.WindowMinutes, 30);
    }
}

TEST_F(CurveViewTest, ScrollingIsClampedToTheDay) {
    ChangeCurveWindow(recorder, 6, surface);
    const struct {
        int32_t to;
        int32_t position;
    } cases[] = {{1439, 960}, {960, 960}, {961, 960}, {500, 500}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        const CurveRedraw redraw = ScrollCurve(recorder, c.to);
        EXPECT_EQ(recorder.CurveView.ScrollPosition, c.position) << c.to;
        EXPECT_TRUE(redraw.Axes && redraw.Curve);
    }
}

TEST_F(CurveViewTest, ItemButtonsChooseTheItemAndResetTheLabel) {
    recorder.CurveView.Item_Value_L = "1500";
    const CurveRedraw redraw = ChooseCurveItem(recorder, 3, surface);
    EXPECT_EQ(recorder.CurveView.SelectedCurveItem, 4);
    EXPECT_EQ(recorder.CurveView.Graph.Item, 4);
    EXPECT_EQ(recorder.CurveView.Graph.ValueMaximum, 60);
    EXPECT_EQ(recorder.CurveView.Item_Value_L, "");
    EXPECT_TRUE(redraw.ItemControls && redraw.Axes && redraw.Curve);

    ItemTextGrid items;
    items.Cells[30][0] = "168 Battery Potential";
    EXPECT_EQ(CurveItemName(items, recorder.CurveView.SelectedCurveItem), "168 Battery Potential");
}

class LiveFollowTest : public CurveViewTest {
protected:
    void SetUp() override {
        CurveViewTest::SetUp();
        recorder.CurveView.CurvePageShown = true;
        recorder.CurveView.ScrollPosition = 700; // 11:40 .. 12:10
    }
};

TEST_F(LiveFollowTest, AFullMinuteOutsideTheWindowMovesItToTheCurrentMinute) {
    const struct {
        LocalDateTime now;
        bool moves;
        int32_t position;
    } cases[] = {
        {At(12, 9, 59), false, 700},
        {At(12, 10, 0), true, 730},  // first minute past the window
        {At(12, 10, 1), false, 700}, // not a full minute
        {At(11, 40, 0), false, 700},
        {At(11, 39, 0), true, 699},  // before the window (the clock went back)
        {At(23, 55, 0), true, 1410}, // the window ends the day
    };
    for (const auto& c : cases) {
        recorder.CurveView.ScrollPosition = 700;
        const int32_t second = c.now.Hour * 3600 + c.now.Minute * 60 + c.now.Second;
        const CurveRedraw redraw = LiveFollow(recorder, second, c.now);
        EXPECT_EQ(redraw.Axes, c.moves) << second;
        EXPECT_TRUE(redraw.Curve) << "the newest sample is joined every second";
        EXPECT_EQ(recorder.CurveView.ScrollPosition, c.position) << second;
    }
}

TEST_F(LiveFollowTest, DoesNothingWhileHiddenOrWhileAFileIsShown) {
    recorder.CurveView.CurvePageShown = false;
    CurveRedraw redraw = LiveFollow(recorder, 730 * 60, At(12, 10, 0));
    EXPECT_FALSE(redraw.Axes || redraw.Curve);
    EXPECT_EQ(recorder.CurveView.ScrollPosition, 700);

    recorder.CurveView.CurvePageShown = true;
    recorder.ViewingFile = true;
    redraw = LiveFollow(recorder, 730 * 60, At(12, 10, 0));
    EXPECT_FALSE(redraw.Axes || redraw.Curve);
    EXPECT_EQ(recorder.CurveView.ScrollPosition, 700);
    redraw = FollowCurrentMinute(recorder, At(0, 0, 0));
    EXPECT_FALSE(redraw.Axes || redraw.Curve);
}

TEST(HistoryDateFromPath, Cases) {
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/opt/vx30/Record/20120305-VX3012345678.rec", "20120305-VX3012345678"},
        {"20120305-.rec", "20120305-"},
        {"/x/old.rec.bak", "old"}, // cut before the first ".rec"
        {"/x/DAY.REC", "DAY.REC"}, // case-sensitive
        {"/x/a.recx.rec", "a"},
        {"/x/no-extension", "no-extension"},
        {"/x.rec/y", "y"}, // only the name counts
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistoryDateFromPath(c.path), c.text) << c.path;
    }
}

class CurveFileTest : public CurveViewTest {
protected:
    void SetUp() override {
        CurveViewTest::SetUp();
        auto day = std::make_unique<CurveRecord>();
        day->Presence[3600] = 1;
        path = temp.Path() + "/20120301-AB12.rec";
        ASSERT_TRUE(SaveRecordFile(path, *day));
        recorder.CurveView.ScrollPosition = 700;
        recorder.CurveView.Item_Value_L = "1500";
        clock.SetNow(At(12, 34, 56));
    }

    support::TempFolder temp;
    std::string path;
};

TEST_F(CurveFileTest, LoadingAFileShowsItFromMidnight) {
    ASSERT_TRUE(ToggleCurveFile(recorder, clock).OpenDialog);
    EXPECT_FALSE(recorder.ViewingFile) << "the dialog decides";

    const CurveFileLoadResult load = LoadCurveFile(recorder, path);
    EXPECT_TRUE(load.Viewing);
    EXPECT_EQ(load.Load, RecordFileLoad::Whole);
    EXPECT_TRUE(load.Redraw.Axes && load.Redraw.Curve);
    EXPECT_TRUE(recorder.ViewingFile);
    EXPECT_EQ(recorder.CurveView.History_Date, "20120301-AB12");
    EXPECT_EQ(recorder.CurveView.LoadButtonPicture, FileButtonPicture);
    EXPECT_EQ(recorder.CurveView.ScrollPosition, 0);
    EXPECT_EQ(recorder.CurveView.Item_Value_L, "");
    EXPECT_EQ(&RecordInUse(recorder), recorder.ViewedRecord.get());
    EXPECT_EQ(recorder.ViewedRecord->Presence[3600], 1);
}

TEST_F(CurveFileTest, TheLoadButtonWhileAFileIsShownReturnsToLive) {
    LoadCurveFile(recorder, path);
    const LoadButtonAction action = ToggleCurveFile(recorder, clock);
    EXPECT_FALSE(action.OpenDialog);
    EXPECT_TRUE(action.Redraw.Axes && action.Redraw.Curve);
    EXPECT_FALSE(recorder.ViewingFile);
    EXPECT_EQ(recorder.CurveView.History_Date, "");
    EXPECT_EQ(recorder.CurveView.LoadButtonPicture, LiveButtonPicture);
    EXPECT_EQ(recorder.CurveView.ScrollPosition, 754); // 12:34
    EXPECT_EQ(&RecordInUse(recorder), recorder.LiveRecord.get());
}

TEST_F(CurveFileTest, AFileThatCannotBeReadLeavesThePageLiveAndUndrawn) {
    for (const std::string& bad : {temp.Path() + "/gone.rec", temp.Path()}) {
        const CurveFileLoadResult load = LoadCurveFile(recorder, bad);
        EXPECT_FALSE(load.Viewing) << bad;
        EXPECT_FALSE(load.LoadError.empty()) << bad;
        EXPECT_FALSE(load.Redraw.Axes || load.Redraw.Curve) << bad;
        EXPECT_FALSE(recorder.ViewingFile);
        EXPECT_EQ(recorder.CurveView.History_Date, "");
        EXPECT_EQ(recorder.CurveView.LoadButtonPicture, LiveButtonPicture);
        EXPECT_EQ(recorder.CurveView.ScrollPosition, 700);
    }
}

TEST_F(CurveFileTest, AShortFileLeavesNothingOfTheFileShownBefore) {
    ASSERT_TRUE(LoadCurveFile(recorder, path).Viewing);
    const std::string shortPath = temp.Path() + "/short.rec";
    support::WriteBytes(shortPath, std::vector<uint8_t>(1000, 0));
    const CurveFileLoadResult load = LoadCurveFile(recorder, shortPath);
    EXPECT_TRUE(load.Viewing) << "a file of another size is not rejected";
    EXPECT_EQ(load.Load, RecordFileLoad::Short);
    EXPECT_EQ(recorder.ViewedRecord->Presence[3600], 0);
}

TEST_F(CurveViewTest, ValueLabelFollowsTheItemListWhileLive) {
    ItemTextGrid items;
    items.Cells[41][1] = "1500";
    items.Cells[19][1] = "85";

    EXPECT_FALSE(UpdateCurveValueLabel(recorder, items)) << "page not shown";
    EXPECT_EQ(recorder.CurveView.Item_Value_L, "");

    recorder.CurveView.CurvePageShown = true;
    EXPECT_TRUE(UpdateCurveValueLabel(recorder, items));
    EXPECT_EQ(recorder.CurveView.Item_Value_L, "1500");
    EXPECT_FALSE(UpdateCurveValueLabel(recorder, items)) << "unchanged text";

    ChooseCurveItem(recorder, 1, surface); // coolant
    EXPECT_TRUE(UpdateCurveValueLabel(recorder, items));
    EXPECT_EQ(recorder.CurveView.Item_Value_L, "85");

    recorder.ViewingFile = true;
    recorder.CurveView.Item_Value_L.clear();
    EXPECT_FALSE(UpdateCurveValueLabel(recorder, items));
    EXPECT_EQ(recorder.CurveView.Item_Value_L, "");
}

} // namespace
} // namespace vx30
