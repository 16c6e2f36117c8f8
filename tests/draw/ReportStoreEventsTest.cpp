// The report's events read from a real event store: which events of which
// controller and period, in which order, and how each is shown.

#include "report/ReportStoreEvents.h"
#include "events/EventStore.h"
#include "support/TempFolder.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30 {
namespace {

constexpr int64_t Hour = 3600000;
const LocalDateTime Now = {2026, 12, 16, 14, 30, 0};
const std::string Barcode = "VX3024060017";

// The instant `hours` before Now, on this PC's clock.
EventTime HoursBefore(double hours) {
    const int64_t now =
        QDateTime(QDate(Now.Year, Now.Month, Now.Day), QTime(Now.Hour, Now.Minute, Now.Second))
            .toMSecsSinceEpoch();
    const int64_t at = now - static_cast<int64_t>(hours * Hour);
    return {at, LocalOffsetMinutes(at)};
}

TroubleCodeFields Code(uint32_t spn, uint8_t fmi, uint8_t occurrences) {
    TroubleCodeFields code;
    code.Spn = spn;
    code.Fmi = fmi;
    code.Occurrences = occurrences;
    return code;
}

class ReportStoreEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.Open(folder_.File(EventStoreFileName)).Recording());
    }

    std::vector<ReportEvent> Read(int days, size_t limit) {
        std::vector<ReportEvent> events;
        std::string error;
        EXPECT_TRUE(
            StoreReportEvents(store_).EventsOfLastDays(Barcode, Now, days, limit, events, error))
            << error;
        return events;
    }

    support::TempFolder folder_;
    EventStore store_;
};

TEST_F(ReportStoreEventsTest, TheControllersReportedKindsOfThePeriodNewestFirst) {
    const std::vector<Event> events = {
        LinkDownEvent(HoursBefore(8 * 24), Barcode, "eight days ago"),
        TroubleCodeEvent(EventKind::CodeAppeared, HoursBefore(48), Barcode, Code(110, 0, 3)),
        LinkUpEvent(HoursBefore(30), "VX3099999999", "another controller"),
        PictureEvent(EventKind::PictureUpload, HoursBefore(20), Barcode, 160,
                     ActionOutcome::Succeeded),
        ProgramEvent(EventKind::ProgramStart, HoursBefore(19)),
        LinkUpEvent(HoursBefore(10), Barcode, "V1.23"),
        TroubleCodeEvent(EventKind::CodeCleared, HoursBefore(5), Barcode, Code(110, 0, 3)),
        ParameterWriteEvent(HoursBefore(1), Barcode, {{3, 250, 500, false, false, 0}},
                            ActionOutcome::Failed),
        LinkDownEvent(HoursBefore(-1), Barcode, "after the report"),
    };
    ASSERT_EQ(store_.Append(events).Outcome, AppendOutcome::Written);

    const std::vector<ReportEvent> shown = Read(7, 10);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Kind, ReportEventKind::ParameterWrite);
    EXPECT_EQ(shown[0].Detail, "3: 250 \u2192 500");
    EXPECT_TRUE(shown[0].Failed);
    EXPECT_EQ(shown[1].Kind, ReportEventKind::CodeCleared);
    EXPECT_EQ(shown[2].Kind, ReportEventKind::LinkUp);
    EXPECT_EQ(shown[2].Firmware, "V1.23");
    EXPECT_EQ(shown[3].Kind, ReportEventKind::CodeAppeared);
    EXPECT_EQ(shown[3].Spn, 110u);
    EXPECT_EQ(shown[3].Fmi, 0);
    EXPECT_EQ(shown[3].OccurrenceCount, 3);
    // Two days before 14:30 on the sixteenth, on this PC's clock.
    EXPECT_EQ(shown[3].Time.Day, 14);
    EXPECT_EQ(shown[3].Time.Hour, 14);
    EXPECT_EQ(shown[3].Time.Minute, 30);

    // Nine days reach the link that went down eight days ago; a limit keeps
    // the newest.
    EXPECT_EQ(Read(9, 10).size(), 5u);
    const std::vector<ReportEvent> newest = Read(7, 2);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[1].Kind, ReportEventKind::CodeCleared);
    EXPECT_TRUE(Read(7, 0).empty());
}

TEST_F(ReportStoreEventsTest, AnEventShowsTheTimeThePcThatSawItShowed) {
    // Recorded two hours east of this PC's zone: the report keeps its clock.
    EventTime elsewhere = HoursBefore(3);
    elsewhere.OffsetMinutes += 120;
    ASSERT_EQ(store_.Append(LinkUpEvent(elsewhere, Barcode, "V1.23")).Outcome,
              AppendOutcome::Written);
    const std::vector<ReportEvent> shown = Read(1, 5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Time.Hour, 13);
    EXPECT_EQ(shown[0].Time.Minute, 30);
}

TEST_F(ReportStoreEventsTest, AClosedStoreSaysWhy) {
    store_.Close();
    std::vector<ReportEvent> events;
    std::string error;
    EXPECT_FALSE(StoreReportEvents(store_).EventsOfLastDays(Barcode, Now, 7, 5, events, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace vx30
