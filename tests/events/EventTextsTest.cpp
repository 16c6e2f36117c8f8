// How events read for people and programs: kind names, times with their
// offset, the fields of each kind, and the JSON line.

#include "StoreFixture.h"

#include "events/EventFields.h"
#include "events/EventKind.h"
#include "events/EventTime.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace vx30::eventstest {
namespace {

TEST(EventKinds, NamesAreStableAndReadBack) {
    EXPECT_EQ(EventKindName(EventKind::CodeAppeared), "code-appeared");
    EXPECT_EQ(EventKindName(EventKind::CodeCountChanged), "code-count-changed");
    EXPECT_EQ(EventKindName(EventKind::GatewayStop), "gateway-stop");
    EXPECT_EQ(EventKindName(static_cast<EventKind>(99)), "unknown");
    for (const EventKind kind : AllEventKinds()) {
        EXPECT_EQ(EventKindFromName(EventKindName(kind)), kind);
        EXPECT_EQ(EventKindFromNumber(static_cast<int64_t>(kind)), kind);
    }
    EXPECT_FALSE(EventKindFromName("Code-Appeared"));
    EXPECT_FALSE(EventKindFromName("unknown"));
    EXPECT_FALSE(EventKindFromNumber(0));
    EXPECT_FALSE(EventKindFromNumber(EventKindCount + 1));
}

TEST(EventTimes, TextIsLocalTimeWithItsOffset) {
    const struct {
        int64_t Utc;
        int32_t Offset;
        const char* Text;
    } cases[] = {
        {UtcMillisecondsOf(2026, 12, 16, 18, 30, 12) + 345, 60, "2026-12-16T19:30:12.345+01:00"},
        {UtcMillisecondsOf(2026, 12, 16, 2, 0, 0), -300, "2026-12-15T21:00:00.000-05:00"},
        {UtcMillisecondsOf(2024, 2, 28, 20, 0, 0) + 7, 330, "2024-02-29T01:30:00.007+05:30"},
        {UtcMillisecondsOf(2026, 12, 31, 23, 59, 59) + 999, 0, "2026-12-31T23:59:59.999+00:00"},
        {0, -570, "1969-12-31T14:30:00.000-09:30"},
        {-1, 0, "1969-12-31T23:59:59.999+00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventTimeText({c.Utc, c.Offset}), c.Text);
    }
}

TEST(EventFields, EachKindShowsItsOwnFields) {
    TroubleCodeFields counted = CodeFields(110, 3, 4);
    counted.PreviousOccurrences = 2;
    counted.LampStatus = 0x41; // protect and malfunction indicator
    counted.EngineHoursRaw = 123;
    ParameterChange taken{1, 5, 7, true, true, 7};
    ParameterChange refused{13, 8000, 5000, false, false, 0};
    const struct {
        Event Shown;
        const char* Text;
    } cases[] = {
        {TroubleCodeEvent(EventKind::CodeCountChanged, At(Base), "A", counted),
         "spn 110, fmi 3, lamps protect+mil, occurrences 4, previous-occurrences 2, "
         "engine-hours 6.15"},
        {TroubleCodeEvent(EventKind::CodeAppeared, At(Base), "A", CodeFields(96, 18, 1)),
         "spn 96, fmi 18, lamps amber+red, occurrences 1, engine-hours 61.7"},
        {LinkUpEvent(At(Base), "A", "2.10"), "firmware 2.10"},
        {LinkDownEvent(At(Base), "A", "the link is closed"), "reason the link is closed"},
        {ParameterWriteEvent(At(Base), "A", {taken, refused}, ActionOutcome::Failed),
         "outcome failed, parameters 1: 5 -> 7 acknowledged, read back 7; 13: 8000 -> 5000 not "
         "acknowledged, not read back"},
        {PictureEvent(EventKind::PictureUpload, At(Base), "A", 160, ActionOutcome::Succeeded),
         "blocks 160, outcome succeeded"},
        {ProgramEvent(EventKind::ProgramStart, At(Base)), ""},
        {ProgramEvent(EventKind::GatewayStart, At(Base), "mqtt://127.0.0.1"),
         "note mqtt://127.0.0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventDetailsText(c.Shown), c.Text);
    }
    EXPECT_EQ(LampsText(0), "none");
    EXPECT_EQ(LampsText(0xFF), "protect+amber+red+mil");
    EXPECT_EQ(LampsText(0xAA), "none"); // only the upper bit of each field
    EXPECT_EQ(EngineHoursText(0), "0");
    EXPECT_EQ(EngineHoursText(20), "1");
    EXPECT_EQ(EngineHoursText(4294967295u), "214748364.75");
}

TEST(EventFields, TheJsonLineHasTheKindsFieldsTyped) {
    TroubleCodeFields counted = CodeFields(110, 3, 4);
    counted.PreviousOccurrences = 2;
    counted.EngineHoursRaw = 1234;
    Event event = TroubleCodeEvent(EventKind::CodeCountChanged,
                                   {UtcMillisecondsOf(2026, 12, 16, 18, 30, 12), 60},
                                   "VX3024060017", counted);
    event.Id = 7;
    const nlohmann::json json = nlohmann::json::parse(EventJson(event));
    EXPECT_EQ(json["id"], 7);
    EXPECT_EQ(json["time"], "2026-12-16T19:30:12.000+01:00");
    EXPECT_EQ(json["offset_minutes"], 60);
    EXPECT_EQ(json["kind"], "code-count-changed");
    EXPECT_EQ(json["barcode"], "VX3024060017");
    EXPECT_EQ(json["spn"], 110);
    EXPECT_EQ(json["fmi"], 3);
    EXPECT_EQ(json["lamp_status"], 0x14);
    EXPECT_EQ(json["lamps"]["amber"], true);
    EXPECT_EQ(json["lamps"]["protect"], false);
    EXPECT_EQ(json["occurrences"], 4);
    EXPECT_EQ(json["previous_occurrences"], 2);
    // In the order of the header's example, the hours as their decimal text.
    const std::string text = EventJson(event);
    EXPECT_EQ(text.rfind("{\"id\":7,\"time\":\"2026-12-16T19:30:12.000+01:00\",", 0), 0u) << text;
    EXPECT_NE(text.find(",\"engine_hours\":61.7}"), std::string::npos) << text;

    const ParameterChange refused{13, 8000, 5000, false, false, 0};
    const nlohmann::json write = nlohmann::json::parse(
        EventJson(ParameterWriteEvent(At(Base), "A", {refused}, ActionOutcome::Failed)));
    EXPECT_EQ(write["outcome"], "failed");
    ASSERT_EQ(write["parameters"].size(), 1u);
    EXPECT_EQ(write["parameters"][0]["id"], 13);
    EXPECT_EQ(write["parameters"][0]["new"], 5000);
    EXPECT_TRUE(write["parameters"][0]["read_back"].is_null());
    EXPECT_FALSE(write.contains("spn"));
}

} // namespace
} // namespace vx30::eventstest
