// What a service report holds, gathered from one controller's state: the
// texts and numbers its pages print, before any page is laid out.

#include "report/ServiceReport.h"
#include "draw/MeterPage.h"
#include "history/CurveItems.h"
#include "history/RecordSample.h"
#include "link/LinkStates.h"
#include "protocol/FmiText.h"
#include "report/ReportCurves.h"
#include "session/ProgramState.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vx30 {
namespace {

constexpr int EngineHoursItem = 3; // the double-word entry of SPN 247

// A state as a link leaves it: identity read, engine hours received.
std::unique_ptr<ProgramState> LinkedState() {
    auto state = std::make_unique<ProgramState>();
    SetupItemGrid(state->ItemTexts);
    state->CommunicationState = LinkState::Polling;
    state->Identity.FirmwareVersion = "2.10";
    state->Identity.BarcodeNo = "VX3024060017";
    state->Identity.DeviceAddress = "0";
    state->ItemTexts.Cells[19][ItemNameColumn] = "110 - Engine Coolant Temperature";
    state->ItemTexts.Cells[41][ItemNameColumn] = "190 - Engine Speed";
    return state;
}

void SetParameter(ProgramState& state, int id, int32_t value) {
    state.ParameterList[id - 1] = {1, value};
}

void AddCode(ProgramState& state, int record, uint32_t spn, uint8_t fmi, uint8_t lamps,
             uint8_t occurrences, uint32_t hoursRaw) {
    AdtcRecord code;
    code.Spn = spn;
    code.Fmi = fmi;
    code.LampStatus = lamps;
    code.OccurrenceCount = occurrences;
    code.EngineHours = hoursRaw;
    state.AdtcList[record - 1] = {1, code};
}

TEST(ServiceReportBuild, HoursSinceServiceAndTheIntervalAsTheControllerKeepsThem) {
    struct Case {
        const char* Name;
        bool HoursReceived;
        uint32_t HoursRaw;         // 0.05 h per unit
        int32_t StartRaw;          // parameter 4, 0.05 h per unit
        std::optional<int32_t> P3; // the controller's interval, when read
        int32_t WindowInterval;    // the settings window's, before any read
        const char* Hours;
        const char* Since;
        const char* Interval;
        bool Due;
    };
    const Case cases[] = {
        {"due", true, 20000, 10000, 250, 0, "1000 h", "500 h", "250 h", true},
        {"not yet due", true, 20000, 10000, 600, 0, "1000 h", "500 h", "600 h", false},
        {"exactly due", true, 20000, 10000, 500, 0, "1000 h", "500 h", "500 h", true},
        {"no interval", true, 20000, 10000, 0, 0, "1000 h", "500 h", "not set", false},
        {"window's interval before a read", true, 20000, 0, std::nullopt, 1500, "1000 h", "1000 h",
         "1500 h", false},
        {"service started later than now", true, 20000, 30000, 250, 0, "1000 h", "0 h", "250 h",
         false},
        {"a tenth of an hour", true, 24691, 0, 0, 0, "1234.6 h", "1234.6 h", "not set", false},
        {"never received", false, 0, 0, 250, 0, "\u2013", "\u2013", "250 h", false},
        {"not available code", true, 0xFEFFFFFF, 0, 250, 0, "\u2013", "\u2013", "250 h", false},
    };
    for (const Case& c : cases) {
        auto state = LinkedState();
        state->J1939DWordItems[EngineHoursItem] = {c.HoursReceived ? uint8_t{1} : uint8_t{0},
                                                   c.HoursRaw};
        SetParameter(*state, 4, c.StartRaw);
        if (c.P3) {
            SetParameter(*state, 3, *c.P3);
        }
        state->Settings.ServiceHour = c.WindowInterval;
        const ServiceReport report = BuildServiceReport(*state, {});
        EXPECT_EQ(report.EngineHours, c.Hours) << c.Name;
        EXPECT_EQ(report.SinceService, c.Since) << c.Name;
        EXPECT_EQ(report.ServiceInterval, c.Interval) << c.Name;
        EXPECT_EQ(report.ServiceDue, c.Due) << c.Name;
    }
}

TEST(ServiceReportBuild, SaysWhereItsValuesCameFrom) {
    struct Case {
        LinkState Link;
        bool Demo;
        std::optional<ReportSource> Given;
        ReportSource Expected;
    };
    const Case cases[] = {
        {LinkState::Polling, false, std::nullopt, ReportSource::Live},
        {LinkState::WritingParameters, false, std::nullopt, ReportSource::Live},
        {LinkState::Closed, false, std::nullopt, ReportSource::LastKnown},
        {LinkState::PollFailed, false, std::nullopt, ReportSource::LastKnown},
        {LinkState::Connecting, false, std::nullopt, ReportSource::LastKnown},
        {LinkState::Closed, true, std::nullopt, ReportSource::Demo},
        {LinkState::Closed, false, ReportSource::Live, ReportSource::Live},
    };
    for (const Case& c : cases) {
        auto state = LinkedState();
        state->CommunicationState = c.Link;
        state->DemoMode = c.Demo;
        ReportInputs inputs;
        inputs.Source = c.Given;
        EXPECT_EQ(BuildServiceReport(*state, inputs).Source, c.Expected)
            << static_cast<int>(c.Link) << " demo " << c.Demo;
    }
}

TEST(ServiceReportBuild, IdentityTextsAreMadeSafeAndMissingOnesShowADash) {
    auto state = LinkedState();
    state->Identity.BarcodeNo = "VX30\x1b[2J";
    state->Identity.DeviceAddress.clear();
    const ServiceReport report = BuildServiceReport(*state, {});
    EXPECT_EQ(report.BarcodeNo, "VX30\xEF\xBF\xBD[2J");
    EXPECT_EQ(report.DeviceAddress, "\u2013");
    EXPECT_EQ(report.FirmwareVersion, "2.10");
    EXPECT_EQ(report.Model, "VX-30");
}

TEST(ServiceReportBuild, ActiveCodesNewestFirstWithTheirTextsInTheLanguage) {
    for (uint8_t language : {0, 1, 2}) {
        auto state = LinkedState();
        state->LanguageIndex = language;
        SetParameter(*state, 22, 3); // newest record
        SetParameter(*state, 23, 3); // records held
        AddCode(*state, 1, 110, 0, 0x04, 1, 1000);
        AddCode(*state, 2, 629, 12, 0x01, 4, 1100); // no item list row names SPN 629
        AddCode(*state, 3, 190, 16, 0x55, 2, 1200);
        const ServiceReport report = BuildServiceReport(*state, {});
        ASSERT_EQ(report.Codes.size(), 3u);
        const ReportCodeRow& newest = report.Codes[0];
        EXPECT_EQ(newest.Number, "1");
        EXPECT_EQ(newest.Hours, "60");
        EXPECT_EQ(newest.Spn, "190 - Engine Speed");
        EXPECT_EQ(newest.Fmi, std::string("16 - ") + FmiText(16, language));
        EXPECT_EQ(newest.Occurrences, "2");
        for (bool lamp : newest.Lamps) {
            EXPECT_TRUE(lamp);
        }
        EXPECT_EQ(report.Codes[1].Spn, "629 - " + report.Texts[ReportText::UnknownSpn]);
        EXPECT_TRUE(report.Codes[1].Lamps[0]);
        EXPECT_FALSE(report.Codes[1].Lamps[1]);
        EXPECT_EQ(report.Codes[2].Spn, "110 - Engine Coolant Temperature");
        EXPECT_TRUE(report.Codes[2].Lamps[1]);
    }
}

TEST(ServiceReportBuild, NoCodesWhenTheControllerHoldsNone) {
    auto state = LinkedState();
    SetParameter(*state, 23, 0);
    AddCode(*state, 1, 110, 0, 0x04, 1, 1000); // left over from before
    EXPECT_TRUE(BuildServiceReport(*state, {}).Codes.empty());
}

TEST(ServiceReportBuild, TextsComeFromTheLanguageFileWithEnglishDefaults) {
    auto state = LinkedState();
    state->LanguageIndex = 1;
    ReportInputs inputs;
    inputs.LanguageContent =
        "[1]\nServiceReport->Title=維修服務報告\n[0]\nServiceReport->Title=X\n";
    const ServiceReport report = BuildServiceReport(*state, inputs);
    EXPECT_EQ(report.Texts[ReportText::Title], "維修服務報告");
    EXPECT_EQ(report.Texts[ReportText::NotesTitle], "Notes");
    EXPECT_EQ(ReportTexts()[ReportText::Title], "Service Report");
}

TEST(ServiceReportBuild, MeterPageIsDrawnFromTheStateUnlessGiven) {
    auto state = LinkedState();
    const ServiceReport drawn = BuildServiceReport(*state, {});
    EXPECT_EQ(drawn.MeterPage.size(), QSize(MeterPageWidth, MeterPageHeight));
    ReportInputs inputs;
    inputs.MeterPage = QImage(10, 10, QImage::Format_RGB32);
    inputs.MeterPage.fill(Qt::red);
    EXPECT_EQ(BuildServiceReport(*state, inputs).MeterPage, inputs.MeterPage);
}

// Hands out its events newest first, at most the limit, as a store does.
class FixedEvents final : public ReportEventSource {
public:
    bool EventsOfLastDays(const std::string& barcode, const LocalDateTime& now, int days,
                          size_t limit, std::vector<ReportEvent>& events,
                          std::string& error) const override {
        AskedBarcode = barcode;
        AskedNow = now;
        AskedDays = days;
        AskedLimit = limit;
        if (!Failure.empty()) {
            error = Failure;
            return false;
        }
        events.assign(Events.begin(), Events.begin() + std::min(limit, Events.size()));
        return true;
    }
    std::vector<ReportEvent> Events; // newest first
    std::string Failure;
    mutable std::string AskedBarcode;
    mutable LocalDateTime AskedNow;
    mutable int AskedDays = 0;
    mutable size_t AskedLimit = 0;
};

ReportEvent EventAt(const LocalDateTime& time, ReportEventKind kind) {
    ReportEvent event;
    event.Time = time;
    event.Kind = kind;
    return event;
}

TEST(ServiceReportBuild, EventsOfTheLastDaysAsRowsOnlyWhenThereIsAHistory) {
    auto state = LinkedState();
    ReportInputs inputs;
    inputs.Now = {2024, 3, 2, 14, 30, 5};
    inputs.Days = 7;
    EXPECT_FALSE(BuildServiceReport(*state, inputs).Events.has_value());

    FixedEvents source;
    ReportEvent appeared = EventAt({2024, 2, 28, 8, 5, 0}, ReportEventKind::CodeAppeared);
    appeared.Spn = 110;
    appeared.Fmi = 0;
    appeared.OccurrenceCount = 3;
    ReportEvent down = EventAt({2024, 3, 1, 17, 0, 0}, ReportEventKind::LinkDown);
    down.Detail = "the controller stopped answering\n";
    source.Events = {down, appeared};
    inputs.Events = &source;
    const ServiceReport report = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(report.Events.has_value());
    EXPECT_EQ(source.AskedBarcode, "VX3024060017");
    EXPECT_EQ(source.AskedDays, 7);
    EXPECT_EQ(source.AskedNow.Day, 2);
    EXPECT_EQ(source.AskedLimit, ReportEventsShown + 1);
    // Seven days back across the end of a leap February.
    EXPECT_EQ(report.Events->Period, "2024-02-24 \u2013 2024-03-02");
    // Oldest first, as it happened.
    ASSERT_EQ(report.Events->Rows.size(), 2u);
    EXPECT_FALSE(report.Events->OlderLeftOut);
    EXPECT_EQ(report.Events->Rows[0].Time, "2024-02-28 08:05");
    EXPECT_EQ(report.Events->Rows[0].Kind, "Trouble code appeared");
    EXPECT_EQ(report.Events->Rows[0].Detail,
              std::string("SPN 110 - Engine Coolant Temperature  \u00b7  Occurrences 3\nFMI 0 - ") +
                  FmiText(0, 0));
    EXPECT_EQ(report.Events->Rows[1].Kind, "Link down");
    EXPECT_EQ(report.Events->Rows[1].Detail, "the controller stopped answering");

    source.Failure = "database disk image is malformed";
    const ServiceReport failed = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(failed.Events.has_value());
    EXPECT_FALSE(failed.Events->Readable);
    EXPECT_EQ(failed.Events->Error, "database disk image is malformed");
    EXPECT_TRUE(failed.Events->Rows.empty());
}

// A count may fall as well as rise (a controller reset, a counter that
// wrapped): the report says it changed, and from what to what.
TEST(ServiceReportBuild, ACountChangeSaysFromWhatToWhatWhicheverWay) {
    auto state = LinkedState();
    FixedEvents source;
    for (const auto& [before, after] : {std::pair{3, 1}, {1, 4}}) {
        ReportEvent changed =
            EventAt({2024, 3, 2, 9, before, 0}, ReportEventKind::CodeCountChanged);
        changed.Spn = 110;
        changed.OccurrenceCount = static_cast<uint8_t>(after);
        changed.PreviousOccurrenceCount = static_cast<uint8_t>(before);
        source.Events.insert(source.Events.begin(), changed);
    }
    ReportInputs inputs;
    inputs.Now = {2024, 3, 2, 14, 30, 5};
    inputs.Events = &source;
    const ServiceReport report = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(report.Events.has_value());
    ASSERT_EQ(report.Events->Rows.size(), 2u);
    const char* shown[] = {"Occurrences 3 \u2192 1", "Occurrences 1 \u2192 4"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(report.Events->Rows[i].Kind, "Occurrence count changed");
        EXPECT_NE(report.Events->Rows[i].Detail.find(shown[i]), std::string::npos)
            << report.Events->Rows[i].Detail;
    }
}

TEST(ServiceReportBuild, EventDetailsOfLinkUpAndParameterWrites) {
    auto state = LinkedState();
    FixedEvents source;
    ReportEvent up = EventAt({2024, 3, 2, 9, 0, 0}, ReportEventKind::LinkUp);
    up.Firmware = "V1.23";
    ReportEvent written = EventAt({2024, 3, 2, 9, 5, 0}, ReportEventKind::ParameterWrite);
    written.Detail = "3: 250 \u2192 500";
    ReportEvent refused = written;
    refused.Failed = true;
    source.Events = {refused, written, up};
    ReportInputs inputs;
    inputs.Now = {2024, 3, 2, 14, 30, 5};
    inputs.Events = &source;
    const ServiceReport report = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(report.Events.has_value());
    ASSERT_EQ(report.Events->Rows.size(), 3u);
    EXPECT_EQ(report.Events->Rows[0].Detail, "Firmware Version V1.23");
    EXPECT_EQ(report.Events->Rows[1].Detail, "3: 250 \u2192 500");
    EXPECT_EQ(report.Events->Rows[2].Detail, "3: 250 \u2192 500\nnot taken by the controller");
}

TEST(ServiceReportBuild, ALinkDownsReasonIsWordedInTheReportsLanguage) {
    auto state = LinkedState();
    state->LanguageIndex = 2;
    state->ItemTexts.Cells[19][ItemNameColumn] = "110 - 发动机冷却液温度";
    FixedEvents source;
    ReportEvent down = EventAt({2024, 3, 2, 9, 0, 0}, ReportEventKind::LinkDown);
    down.Detail = "the controller answered without SPN 110 in its byte-item reply";
    down.Cause.Kind = LinkStopKind::MissingItems;
    down.Cause.Reply = LinkReply::ByteItems;
    down.Cause.Missing = {110};
    ReportEvent old = EventAt({2024, 3, 2, 8, 0, 0}, ReportEventKind::LinkDown);
    old.Detail = "written before causes were kept";
    source.Events = {down, old};
    ReportInputs inputs;
    inputs.Now = {2024, 3, 2, 14, 30, 5};
    inputs.Events = &source;
    inputs.LanguageContent = "[2]\nEvent->ReasonMissingSpn=控制器的%2缺少 SPN %1\n"
                             "Event->ReplyByteItems=字节项目回复\nEvent->SpnNamed=%1（%2）\n";
    const ServiceReport report = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(report.Events.has_value());
    ASSERT_EQ(report.Events->Rows.size(), 2u);
    EXPECT_EQ(report.Events->Rows[0].Detail, "written before causes were kept");
    EXPECT_EQ(report.Events->Rows[1].Detail,
              "控制器的字节项目回复缺少 SPN 110（发动机冷却液温度）");
}

TEST(ServiceReportBuild, OnlyTheNewestEventsOfABusyPeriodAreListed) {
    auto state = LinkedState();
    FixedEvents source;
    for (size_t minute = 0; minute < ReportEventsShown + 5; ++minute) {
        // Newest first: minute 0 is the newest.
        source.Events.push_back(
            EventAt({2024, 3, 2, 12, static_cast<int>(59 - minute), 0}, ReportEventKind::LinkDown));
    }
    ReportInputs inputs;
    inputs.Now = {2024, 3, 2, 14, 30, 5};
    inputs.Events = &source;
    ServiceReport report = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(report.Events.has_value());
    EXPECT_TRUE(report.Events->OlderLeftOut);
    ASSERT_EQ(report.Events->Rows.size(), ReportEventsShown);
    EXPECT_EQ(report.Events->Rows.front().Time,
              "2024-03-02 12:" + std::to_string(59 - (ReportEventsShown - 1)));
    EXPECT_EQ(report.Events->Rows.back().Time, "2024-03-02 12:59");

    // Exactly as many as shown leaves nothing out.
    source.Events.resize(ReportEventsShown);
    report = BuildServiceReport(*state, inputs);
    EXPECT_FALSE(report.Events->OlderLeftOut);
    EXPECT_EQ(report.Events->Rows.size(), ReportEventsShown);
}

TEST(ServiceReportBuild, TheRecordedDayGivesFourCurvesOverItsWindow) {
    auto state = LinkedState();
    auto day = std::make_unique<CurveRecord>();
    ReportInputs inputs;
    inputs.Day = day.get();
    inputs.DayDate = {2024, 6, 12, 0, 0, 0};
    EXPECT_FALSE(BuildServiceReport(*state, inputs).Day.has_value()) << "an empty day";

    LiveTables tables;
    tables.J1939WordItems[0] = {1, 1500 * 8};
    for (int32_t second = 8 * 3600; second < 8 * 3600 + 20 * 60; ++second) {
        RecordSample(*day, tables, second);
    }
    const ServiceReport report = BuildServiceReport(*state, inputs);
    ASSERT_TRUE(report.Day.has_value());
    EXPECT_EQ(report.Day->Caption, "2024-06-12, 08:00 \u2013 08:30");
    ASSERT_EQ(report.Day->Curves.size(), ReportCurveItems.size());
    EXPECT_EQ(report.Day->Curves[0].Caption, "190 - Engine Speed (RPM)");
    // An item the language file names nothing is still told by its SPN.
    EXPECT_EQ(report.Day->Curves[2].Caption, "SPN 100 (kPa)");
    for (const ReportCurve& curve : report.Day->Curves) {
        EXPECT_EQ(curve.Graph.size(), QSize(ReportCurveWidth, ReportCurveHeight));
    }
}

} // namespace
} // namespace vx30
