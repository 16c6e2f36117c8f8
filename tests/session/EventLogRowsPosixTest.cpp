// Linux only: the day filters are checked in a summer-time zone set through TZ.
// What the Event Log window and its CSV show of events: rows in the
// program's language, the query of the window's filter, the CSV quoting.

#include "events/EventTime.h"
#include "session/EventLogRows.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace vx30 {
namespace {

// A zone with summer time, so that a day's start depends on that day's rules.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) {
            previous_ = was;
            hadPrevious_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (hadPrevious_) {
            setenv("TZ", previous_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

ItemTextGrid CoolantNamed(const char* name) {
    ItemTextGrid grid;
    grid.Cells[19][ItemNameColumn] = name; // row 19 shows SPN 110
    return grid;
}

const EventTime Evening{UtcMillisecondsOf(2026, 12, 16, 18, 30, 12) + 345, 60};

TEST(EventLogRows, EachKindReadsInTheLanguage) {
    const ItemTextGrid names = CoolantNamed("110 - Engine Coolant Temperature");
    TroubleCodeFields coolant;
    coolant.Spn = 110;
    coolant.Fmi = 0;
    coolant.LampStatus = 0x04; // amber
    coolant.Occurrences = 2;
    coolant.EngineHoursRaw = 1234;
    TroubleCodeFields unknown;
    unknown.Spn = 5000;
    unknown.Fmi = 31;
    struct Case {
        Event event;
        uint8_t language;
        const char* kind;
        const char* spn;
        const char* spnText;
        const char* fmiText;
        const char* details;
    } cases[] = {
        {TroubleCodeEvent(EventKind::CodeAppeared, Evening, "VX3024060017", coolant), 0,
         "Code appeared", "110", "110 - Engine Coolant Temperature",
         "FMI=0 Data valid but above normal operational range - Most Severe Level.",
         "lamps amber, occurrences 2, engine-hours 61.7"},
        {TroubleCodeEvent(EventKind::CodeCleared, Evening, "VX3024060017", coolant), 1,
         "故障碼消除", "110", "110 - Engine Coolant Temperature",
         "FMI=0 數值高於正常 - 高等嚴重層級", "lamps amber, occurrences 2, engine-hours 61.7"},
        {TroubleCodeEvent(EventKind::CodeAppeared, Evening, "B", unknown), 2, "故障码出现", "5000",
         "SPN=5000 Unknow Error!", nullptr, nullptr},
        {LinkUpEvent(Evening, "VX3024060017", "V1.2"), 0, "Link up", "", "", "", "firmware V1.2"},
        {LinkDownEvent(Evening, "VX3024060017", "no answer"), 1, "連線中斷", "", "", "",
         "reason no answer"},
        {PictureEvent(EventKind::PictureUpload, Evening, "B", 160, ActionOutcome::Failed), 0,
         "Picture upload", "", "", "", "blocks 160, outcome failed"},
        {ProgramEvent(EventKind::ProgramStart, Evening), 7, "Program start", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const EventLogRow row = EventLogRowOf(c.event, names, c.language);
        EXPECT_EQ(row.Time, "2026-12-16T19:30:12.345+01:00");
        EXPECT_EQ(row.ShownTime, "2026-12-16 19:30:12 +01:00");
        EXPECT_EQ(row.KindName, EventKindName(c.event.Kind));
        EXPECT_EQ(row.Kind, c.kind);
        EXPECT_EQ(row.BarCode, c.event.BarCode);
        EXPECT_EQ(row.Spn, c.spn);
        EXPECT_EQ(row.SpnText, c.spnText);
        if (c.fmiText != nullptr) {
            EXPECT_EQ(row.FmiText, c.fmiText);
        }
        if (c.details != nullptr) {
            EXPECT_EQ(row.Details, c.details);
        }
        EXPECT_EQ(EventCodeText(row).empty(), row.Spn.empty());
    }
}

TEST(EventLogRows, EveryKindHasItsOwnTextInEveryLanguage) {
    for (uint8_t language = 0; language < 3; ++language) {
        std::vector<std::string> seen;
        for (const EventKind kind : AllEventKinds()) {
            const std::string text = EventKindText(kind, language);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << text;
            seen.push_back(text);
        }
    }
}

TEST(EventLogRows, FilterBecomesAQueryOfWholeLocalDays) {
    const LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const int64_t hour = 3600 * 1000;
    struct Case {
        const char* what;
        EventLogFilter filter;
        std::optional<int64_t> since;
        std::optional<int64_t> until;
    } cases[] = {
        {"no days", {}, std::nullopt, std::nullopt},
        {"one winter day",
         {std::nullopt, LocalDay{2026, 12, 16}, LocalDay{2026, 12, 16}},
         UtcMillisecondsOf(2026, 12, 16, 0, 0, 0) - hour,
         UtcMillisecondsOf(2026, 12, 17, 0, 0, 0) - hour},
        {"a summer day",
         {std::nullopt, LocalDay{2026, 7, 1}, LocalDay{2026, 7, 1}},
         UtcMillisecondsOf(2026, 7, 1, 0, 0, 0) - 2 * hour,
         UtcMillisecondsOf(2026, 7, 2, 0, 0, 0) - 2 * hour},
        {"the day the clocks go forward is 23 hours",
         {std::nullopt, LocalDay{2026, 3, 29}, LocalDay{2026, 3, 29}},
         UtcMillisecondsOf(2026, 3, 29, 0, 0, 0) - hour,
         UtcMillisecondsOf(2026, 3, 30, 0, 0, 0) - 2 * hour},
        {"backwards is the same days",
         {std::nullopt, LocalDay{2026, 12, 31}, LocalDay{2026, 12, 30}},
         UtcMillisecondsOf(2026, 12, 30, 0, 0, 0) - hour,
         UtcMillisecondsOf(2027, 1, 1, 0, 0, 0) - hour},
        {"from only",
         {std::nullopt, LocalDay{2026, 1, 31}, std::nullopt},
         UtcMillisecondsOf(2026, 1, 31, 0, 0, 0) - hour,
         std::nullopt},
        {"to only, the last day of February",
         {std::nullopt, std::nullopt, LocalDay{2026, 2, 28}},
         std::nullopt,
         UtcMillisecondsOf(2026, 3, 1, 0, 0, 0) - hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EventQuery query = EventLogQuery(c.filter);
        EXPECT_TRUE(query.NewestFirst);
        EXPECT_TRUE(query.Kinds.empty());
        EXPECT_EQ(query.SinceUtcMilliseconds, c.since);
        EXPECT_EQ(query.UntilUtcMilliseconds, c.until);
    }
    EventLogFilter oneKind;
    oneKind.Kind = EventKind::LinkDown;
    EXPECT_EQ(EventLogQuery(oneKind).Kinds, std::vector<EventKind>{EventKind::LinkDown});
}

TEST(EventLogRows, CsvQuotesWhatWouldBreakAFieldAndNeutralisesFormulas) {
    EventLogRow plain;
    plain.Id = 3;
    plain.Time = "2026-12-16T19:30:12.345+01:00";
    plain.KindName = "link-up";
    plain.Kind = "Link up";
    plain.BarCode = "VX3024060017";
    plain.Details = "firmware V1.2";
    EventLogRow awkward = plain;
    awkward.Id = 4;
    awkward.KindName = "link-down";
    awkward.Kind = "連線中斷";
    awkward.Details = "reason port \"A\", gone\nfor good";
    // Texts a spreadsheet would evaluate: from the controller and from an
    // edited language file.
    EventLogRow hostile = plain;
    hostile.Id = 5;
    hostile.KindName = "code-appeared";
    hostile.Kind = "@Kind";
    hostile.BarCode = "=2+3*7";
    hostile.Spn = "110";
    hostile.Fmi = "0";
    hostile.SpnText = "=HYPERLINK(\"http://x\")";
    hostile.FmiText = "-1";
    hostile.Details = "+lamps";
    const std::string csv = EventLogCsv({plain, awkward, hostile});
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "id,time,kind,kind_text,bar_code,spn,fmi,spn_text,fmi_text,details\r\n"
                   "3,2026-12-16T19:30:12.345+01:00,link-up,Link up,VX3024060017,,,,,"
                   "firmware V1.2\r\n"
                   "4,2026-12-16T19:30:12.345+01:00,link-down,連線中斷,VX3024060017,,,,,"
                   "\"reason port \"\"A\"\", gone\nfor good\"\r\n"
                   "5,2026-12-16T19:30:12.345+01:00,code-appeared,'@Kind,'=2+3*7,110,0,"
                   "\"'=HYPERLINK(\"\"http://x\"\")\",'-1,'+lamps\r\n");
    EXPECT_EQ(EventLogCsv({}),
              "\xEF\xBB\xBF"
              "id,time,kind,kind_text,bar_code,spn,fmi,spn_text,fmi_text,details\r\n");
}

} // namespace
} // namespace vx30
