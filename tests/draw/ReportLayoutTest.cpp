// How a report places what it shows: which part of the recorded day its
// curves cover, which day file it takes, and how its blocks fill pages.

#include "history/CurveGraph.h"
#include "history/CurveItems.h"
#include "report/ReportCurves.h"
#include "report/ReportDayFile.h"
#include "report/ReportFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx30 {
namespace {

int32_t At(int hour, int minute, int second = 0) {
    return hour * 3600 + minute * 60 + second;
}

TEST(ReportDayWindow, TheShortestWindowThatHoldsEveryRecordedSecond) {
    struct Case {
        const char* Name;
        int32_t First;
        int32_t Last;
        bool Recorded;
        int WindowIndex;
        const char* Start;
    };
    const Case cases[] = {
        {"one second", At(9, 3, 7), At(9, 3, 7), true, 0, "09:03"},
        {"ten minutes on the grid", At(9, 0), At(9, 9, 59), true, 0, "09:00"},
        {"ten minutes off the grid", At(9, 0, 30), At(9, 10, 0), true, 1, "09:00"},
        {"twenty minutes", At(8, 0), At(8, 19, 59), true, 2, "08:00"},
        {"an hour from an odd minute", At(8, 13), At(9, 0), true, 3, "08:12"},
        {"a working morning", At(7, 50), At(12, 20), true, 6, "07:30"},
        {"just before midnight", At(23, 55), At(23, 59, 59), true, 0, "23:50"},
        {"more than eight hours: the last eight", At(0, 0), At(23, 59, 59), true, 6, "16:00"},
        {"more than eight hours ending mid-day", At(1, 0), At(12, 10), true, 6, "04:30"},
    };
    for (const Case& c : cases) {
        auto day = std::make_unique<CurveRecord>();
        day->Presence[c.First] = 1;
        day->Presence[c.Last] = 1;
        const DayWindow window = ChooseDayWindow(*day);
        EXPECT_EQ(window.Recorded, c.Recorded) << c.Name;
        EXPECT_EQ(window.WindowIndex, c.WindowIndex) << c.Name;
        EXPECT_EQ(TimeLabelText(window.FirstMinute), c.Start) << c.Name;
        EXPECT_EQ(window.FirstSecond, c.First) << c.Name;
        EXPECT_EQ(window.LastSecond, c.Last) << c.Name;
        if (window.LastSecond - window.FirstSecond < 8 * 3600) {
            EXPECT_LE(window.FirstMinute * 60, c.First) << c.Name;
            EXPECT_GE((window.FirstMinute + TimeWindow(window.WindowIndex).Minutes) * 60, c.Last)
                << c.Name;
        }
    }
    auto empty = std::make_unique<CurveRecord>();
    EXPECT_FALSE(ChooseDayWindow(*empty).Recorded);
}

TEST(ReportDayWindow, TheCurveIsTheProgramsGraphOfTheItem) {
    auto day = std::make_unique<CurveRecord>();
    for (int32_t second = At(10, 0); second < At(10, 5); ++second) {
        day->Presence[second] = 1;
        SetWordChannelValue(*day, 0, second, 4000 * 8); // engine speed at 4000 rpm
    }
    const DayWindow window = ChooseDayWindow(*day);
    const QImage graph = DrawReportCurve(*day, 1, window);
    ASSERT_EQ(graph.size(), QSize(ReportCurveWidth, ReportCurveHeight));
    int curvePixels = 0;
    for (int y = 0; y < graph.height(); ++y) {
        for (int x = 0; x < graph.width(); ++x) {
            curvePixels += graph.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(curvePixels, 100) << "the five minutes at 4000 rpm are drawn";
}

class LatestDayFile : public ::testing::Test {
protected:
    void Touch(const QString& folder, const QString& name) {
        QDir().mkpath(dir_.filePath(folder));
        QFile file(QDir(dir_.filePath(folder)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::string Folder(const QString& name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(LatestDayFile, TheNewestOfTheControllerNotAfterToday) {
    for (const char* name :
         {"20240610-VX3024060017.rec", "20240611-VX3024060017.rec", "20240612-VX3024060099.rec",
          "20240613-VX3024060017.rec", "20240231-VX3024060017.rec", "2024061X-VX3024060017.rec",
          "x20240611-VX3024060017.rec", "20240611-VX3024060017.rec.bak"}) {
        Touch("a", name);
    }
    const LocalDateTime today{2024, 6, 12, 9, 0, 0};
    const auto found = FindLatestDayFile({Folder("a")}, "VX3024060017", today);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(QFileInfo(QString::fromStdString(found->Path)).fileName(),
              "20240611-VX3024060017.rec");
    EXPECT_EQ(found->Date.Year, 2024);
    EXPECT_EQ(found->Date.Month, 6);
    EXPECT_EQ(found->Date.Day, 11);

    EXPECT_FALSE(FindLatestDayFile({Folder("a")}, "VX3024060042", today).has_value());
    EXPECT_FALSE(FindLatestDayFile({Folder("none")}, "VX3024060017", today).has_value());
}

TEST_F(LatestDayFile, ABarCodeIsNamedAsTheRecorderNamesItAndTakenLiterally) {
    Touch("a", "20240611-AB12.rec");  // the recorder leaves out '/' and ':'
    Touch("a", "20240611-A*[1].rec"); // no wildcards
    const LocalDateTime today{2024, 6, 12, 9, 0, 0};
    const auto cleaned = FindLatestDayFile({Folder("a")}, "A/B:12", today);
    ASSERT_TRUE(cleaned.has_value());
    EXPECT_TRUE(QString::fromStdString(cleaned->Path).endsWith("20240611-AB12.rec"));
    const auto literal = FindLatestDayFile({Folder("a")}, "A*[1]", today);
    ASSERT_TRUE(literal.has_value());
    EXPECT_TRUE(QString::fromStdString(literal->Path).endsWith("20240611-A*[1].rec"));
    EXPECT_FALSE(FindLatestDayFile({Folder("a")}, "A*", today).has_value());
}

TEST_F(LatestDayFile, ALaterFolderOnlyWhenAnEarlierOneHoldsNone) {
    Touch("a/Record", "20240612-VX1.rec");
    Touch("b", "20240601-VX1.rec");
    Touch("b/Record", "20240612-VX1.rec");
    const LocalDateTime today{2024, 6, 12, 9, 0, 0};
    const auto fromA = FindLatestDayFile({Folder("a"), Folder("a/Record")}, "VX1", today);
    ASSERT_TRUE(fromA.has_value());
    EXPECT_EQ(fromA->Path, Folder("a/Record") + "/20240612-VX1.rec");
    const auto fromB = FindLatestDayFile({Folder("b"), Folder("b/Record")}, "VX1", today);
    ASSERT_TRUE(fromB.has_value());
    EXPECT_EQ(fromB->Path, Folder("b") + "/20240601-VX1.rec");
}

ReportBlock Block(qreal height, qreal before = 0, qreal after = 0, bool keep = false) {
    ReportBlock block;
    block.Height = height;
    block.SpaceBefore = before;
    block.SpaceAfter = after;
    block.KeepWithNext = keep;
    return block;
}

// The page and top of each placed block, page by page.
std::vector<std::vector<std::pair<qreal, qreal>>> Places(const ReportFlow& flow) {
    std::vector<std::vector<std::pair<qreal, qreal>>> places;
    for (const auto& page : flow.Paginate()) {
        places.emplace_back();
        for (const PlacedBlock& placed : page) {
            places.back().push_back({placed.Place.top(), placed.Block->Height});
        }
    }
    return places;
}

TEST(ReportFlowPages, BlocksFillAPageAndMoveOnWhole) {
    ReportFlow flow(QRectF(10, 20, 100, 100));
    flow.Add(Block(40, 5, 2));
    flow.Add(Block(40, 5, 2));
    flow.Add(Block(30, 5, 2)); // 40 + 2 + 5 + 40 + 2 + 5 + 30 > 100
    flow.Add(Block(10));
    using Page = std::vector<std::pair<qreal, qreal>>;
    const auto places = Places(flow);
    ASSERT_EQ(places.size(), 2u);
    // No space above the first block of a page.
    EXPECT_EQ(places[0], (Page{{20, 40}, {67, 40}}));
    EXPECT_EQ(places[1], (Page{{20, 30}, {52, 10}}));
}

TEST(ReportFlowPages, AHeadingNeverEndsAPage) {
    ReportFlow flow(QRectF(0, 0, 100, 100));
    flow.Add(Block(70));
    flow.Add(Block(10, 0, 0, true)); // fits, but its table row does not
    flow.Add(Block(30));
    const auto places = Places(flow);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].size(), 1u);
    EXPECT_EQ(places[1].size(), 2u);
}

TEST(ReportFlowPages, ATableRowOnANewPageBringsItsHead) {
    ReportFlow flow(QRectF(0, 0, 100, 100));
    auto head = std::make_shared<ReportBlock>(Block(8, 0, 0, true));
    flow.Add(*head);
    for (int i = 0; i < 12; ++i) {
        ReportBlock row = Block(10);
        row.RepeatedHead = head;
        flow.Add(row);
    }
    const auto pages = flow.Paginate();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 10u); // the head and nine rows
    ASSERT_EQ(pages[1].size(), 4u);  // the head again and three rows
    EXPECT_EQ(pages[1][0].Block, head.get());
    EXPECT_EQ(pages[1][0].Place.top(), 0);
    EXPECT_EQ(pages[1][1].Place.top(), 8);
}

TEST(ReportFlowPages, ABoxToWriteInTakesTheRestOfItsPage) {
    ReportFlow flow(QRectF(0, 10, 100, 100));
    flow.Add(Block(30, 0, 5));
    ReportBlock box = Block(40, 5);
    box.FillsPage = true;
    flow.Add(box);
    flow.Add(Block(60, 0, 5));
    flow.Add(box); // less than its 40 left below: the whole next page
    const auto pages = flow.Paginate();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0][1].Place, QRectF(0, 50, 100, 60));
    EXPECT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(pages[2][0].Place, QRectF(0, 10, 100, 100));
}

TEST(ReportFlowPages, ABlockTallerThanAPageGetsAPageOfItsOwn) {
    ReportFlow flow(QRectF(0, 0, 100, 100));
    flow.Add(Block(10));
    flow.Add(Block(150));
    flow.Add(Block(10));
    const auto places = Places(flow);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].size(), 1u);
    EXPECT_EQ(places[2].size(), 1u);
}

} // namespace
} // namespace vx30
