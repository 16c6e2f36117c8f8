// Trouble-code events from a controller's records: the read that counts as
// complete, the newest record of each code, and the changes between reads.

#include "events/TroubleCodeEvents.h"
#include "protocol/ProtocolConstants.h"
#include "sim/TroubleCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vx30 {
namespace {

// What a test expects of one event.
struct Expected {
    EventKind Kind;
    uint32_t Spn;
    uint8_t Fmi;
    uint8_t Occurrences;
    uint8_t Previous = 0; // count changed only
};

bool operator==(const Expected& e, const TroubleCodeChange& c) {
    return e.Kind == c.Kind && e.Spn == c.Code.Spn && e.Fmi == c.Code.Fmi &&
           e.Occurrences == c.Code.Occurrences &&
           (e.Kind != EventKind::CodeCountChanged || e.Previous == c.Code.PreviousOccurrences);
}

std::string Describe(const std::vector<TroubleCodeChange>& changes) {
    std::string text;
    for (const TroubleCodeChange& c : changes) {
        text += std::string(EventKindName(c.Kind)) + " " + std::to_string(c.Code.Spn) + "/" +
                std::to_string(c.Code.Fmi) + " x" + std::to_string(c.Code.Occurrences) + " (was " +
                std::to_string(c.Code.PreviousOccurrences) + ")\n";
    }
    return text;
}

// The live tables after a complete read of the controller's memory.
std::unique_ptr<LiveTables> ReadOf(const sim::TroubleCodes& codes) {
    auto tables = std::make_unique<LiveTables>();
    tables->ParameterList[ParameterId::NewestAdtcRecord - 1] = {1, codes.Newest()};
    tables->ParameterList[ParameterId::AdtcRecordCount - 1] = {1, codes.Held()};
    for (int32_t r = 1; r <= codes.Held(); ++r) {
        const sim::TroubleCode code = codes.Record(r);
        AdtcEntry& entry = tables->AdtcList[r - 1];
        entry.valid = 1;
        entry.record.LampStatus = code.LampStatus;
        entry.record.Fmi = code.Fmi;
        entry.record.OccurrenceCount = code.OccurrenceCount;
        entry.record.Spn = code.Spn;
        entry.record.EngineHours = code.EngineHours;
    }
    return tables;
}

sim::TroubleCode Code(uint32_t spn, uint8_t fmi, uint8_t occurrences, uint8_t lamps = 0x04) {
    sim::TroubleCode code;
    code.Spn = spn;
    code.Fmi = fmi;
    code.OccurrenceCount = occurrences;
    code.LampStatus = lamps;
    code.EngineHours = 1000 + spn;
    return code;
}

OpenCode Open(uint32_t spn, uint8_t fmi, uint8_t occurrences) {
    OpenCode code;
    code.Spn = spn;
    code.Fmi = fmi;
    code.Occurrences = occurrences;
    code.LampStatus = 0x04;
    code.EngineHoursRaw = 1000 + spn;
    return code;
}

// One complete read in a sequence: what the controller did to its memory
// since the read before, and the events the read must give.
struct Step {
    std::function<void(sim::TroubleCodes&)> Change;
    std::vector<Expected> Events;
};

struct SequenceCase {
    const char* Name;
    std::vector<OpenCode> OpenAtStart; // the store's open codes when the link comes up
    std::function<void(sim::TroubleCodes&)> AtConnect;
    std::vector<Step> Steps;
};

void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.Name;
}

const auto Nothing = [](sim::TroubleCodes&) {};
const auto Add = [](uint32_t spn, uint8_t fmi, uint8_t occurrences, uint8_t lamps = 0x04) {
    return [=](sim::TroubleCodes& codes) { codes.Add(Code(spn, fmi, occurrences, lamps)); };
};
const auto Remove = [](uint32_t spn, uint8_t fmi) {
    return [=](sim::TroubleCodes& codes) { codes.Remove(spn, fmi); };
};
// Records 1..100 with the codes 1000/0 .. 1099/0, record 100 the newest.
const auto FillHundred = [](sim::TroubleCodes& codes) {
    for (uint32_t i = 0; i < 100; ++i) {
        codes.Add(Code(1000 + i, 0, 1));
    }
};

constexpr EventKind Appeared = EventKind::CodeAppeared;
constexpr EventKind Cleared = EventKind::CodeCleared;
constexpr EventKind Counted = EventKind::CodeCountChanged;

std::vector<Expected> HundredAppeared() {
    std::vector<Expected> events;
    for (uint32_t i = 0; i < 100; ++i) {
        events.push_back({Appeared, 1000 + i, 0, 1});
    }
    return events;
}

class TroubleCodeSequence : public ::testing::TestWithParam<SequenceCase> {};

// Each read is set against the open codes the read before it left, as the
// store keeps them; the first against the store's open codes at connect.
TEST_P(TroubleCodeSequence, GivesTheEventsOfEachRead) {
    const SequenceCase& c = GetParam();
    sim::TroubleCodes controller;
    c.AtConnect(controller);
    std::vector<OpenCode> open = c.OpenAtStart;
    for (size_t i = 0; i < c.Steps.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i + 1));
        c.Steps[i].Change(controller);
        std::vector<OpenCode> now;
        ASSERT_TRUE(CompleteTroubleCodes(*ReadOf(controller), now));
        const std::vector<TroubleCodeChange> changes = TroubleCodeChanges(open, now);
        EXPECT_TRUE(std::equal(c.Steps[i].Events.begin(), c.Steps[i].Events.end(), changes.begin(),
                               changes.end()))
            << Describe(changes);
        open = now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, TroubleCodeSequence,
    ::testing::Values(
        SequenceCase{"codesAppearOneByOne",
                     {},
                     Nothing,
                     {{Nothing, {}},
                      {Add(110, 0, 1), {{Appeared, 110, 0, 1}}},
                      {Add(100, 1, 1), {{Appeared, 100, 1, 1}}},
                      {Nothing, {}}}},
        SequenceCase{"aClearedCodeKeepsItsLastFields",
                     {},
                     Nothing,
                     {{[](sim::TroubleCodes& codes) {
                           codes.Add(Code(110, 0, 3));
                           codes.Add(Code(100, 1, 1));
                           codes.Add(Code(190, 2, 1));
                       },
                       {{Appeared, 100, 1, 1}, {Appeared, 110, 0, 3}, {Appeared, 190, 2, 1}}},
                      {Remove(110, 0), {{Cleared, 110, 0, 3}}},
                      {Remove(190, 2), {{Cleared, 190, 2, 1}}},
                      {Remove(100, 1), {{Cleared, 100, 1, 1}}}}},
        SequenceCase{"aNewRecordWithAHigherCountChangesTheCount",
                     {},
                     Nothing,
                     {{Add(110, 0, 1), {{Appeared, 110, 0, 1}}},
                      {Add(110, 0, 2), {{Counted, 110, 0, 2, 1}}},
                      {Add(100, 1, 1), {{Appeared, 100, 1, 1}}},
                      // The newest record of the code counts, wherever the older ones are.
                      {Add(110, 0, 5), {{Counted, 110, 0, 5, 2}}},
                      // Clearing a code takes all its records.
                      {Remove(110, 0), {{Cleared, 110, 0, 5}}}}},
        SequenceCase{"lampsAloneGiveNoEvent",
                     {},
                     Nothing,
                     {{Add(110, 0, 1, 0x04), {{Appeared, 110, 0, 1}}}, {Add(110, 0, 1, 0x10), {}}}},
        SequenceCase{"reconnectWithTheSameCodes",
                     {Open(100, 1, 2), Open(110, 0, 1)},
                     [](sim::TroubleCodes& codes) {
                         codes.Add(Code(110, 0, 1));
                         codes.Add(Code(100, 1, 2));
                     },
                     {{Nothing, {}}}},
        SequenceCase{
            "codesThatCameAndWentWhileAway",
            {Open(100, 1, 2), Open(110, 0, 1)},
            [](sim::TroubleCodes& codes) {
                codes.Add(Code(100, 1, 3));
                codes.Add(Code(168, 4, 1));
            },
            {{Nothing, {{Counted, 100, 1, 3, 2}, {Cleared, 110, 0, 1}, {Appeared, 168, 4, 1}}}}},
        SequenceCase{
            "codesAtConnectWithoutOpenRecordsAppear",
            {},
            [](sim::TroubleCodes& codes) { codes.Fill(3, 50000); },
            {{Nothing, {{Appeared, 100, 1, 2}, {Appeared, 110, 0, 1}, {Appeared, 168, 4, 1}}}}},
        SequenceCase{"theHundredRecordListFullAndWrapping",
                     {},
                     Nothing,
                     {{FillHundred, HundredAppeared()},
                      // Record 1, the oldest, is written over: its code is gone.
                      {Add(2000, 3, 1), {{Cleared, 1000, 0, 1}, {Appeared, 2000, 3, 1}}},
                      // Record 2 goes; 1050 has a newer record now.
                      {Add(1050, 0, 2), {{Cleared, 1001, 0, 1}, {Counted, 1050, 0, 2, 1}}},
                      // Cleared at the controller: the rest close up, newest last.
                      {Remove(1050, 0), {{Cleared, 1050, 0, 2}}},
                      {Add(1002, 0, 4), {{Counted, 1002, 0, 4, 1}}}}},
        SequenceCase{"clearAll",
                     {},
                     Nothing,
                     {{[](sim::TroubleCodes& codes) { codes.Fill(2, 50000); },
                       {{Appeared, 100, 1, 2}, {Appeared, 110, 0, 1}}},
                      {[](sim::TroubleCodes& codes) { codes.Clear(); },
                       {{Cleared, 100, 1, 2}, {Cleared, 110, 0, 1}}},
                      {Nothing, {}}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& param) { return param.param.Name; });

// Tables as they stand after a read, for the completeness rules.
struct ReadCase {
    const char* Name;
    std::function<void(LiveTables&)> Make;
    bool Complete;
    std::vector<std::pair<uint32_t, uint8_t>> Codes; // SPN and occurrences, in key order
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.Name;
}

void SetRecord(LiveTables& tables, int32_t r, uint32_t spn, uint8_t occurrences) {
    AdtcEntry& entry = tables.AdtcList[r - 1];
    entry.valid = 1;
    entry.record.Spn = spn;
    entry.record.Fmi = 0;
    entry.record.OccurrenceCount = occurrences;
}

void Counters(LiveTables& tables, int32_t newest, int32_t held) {
    tables.ParameterList[ParameterId::NewestAdtcRecord - 1] = {1, newest};
    tables.ParameterList[ParameterId::AdtcRecordCount - 1] = {1, held};
}

// Records 1..100 all of SPN 500 + r, with record 7 and record 60 both of
// SPN 77: which of the two is newer depends on P22.
void FullWithTwins(LiveTables& tables, int32_t newest) {
    Counters(tables, newest, 100);
    for (int32_t r = 1; r <= 100; ++r) {
        SetRecord(tables, r, 500 + static_cast<uint32_t>(r), 1);
    }
    SetRecord(tables, 7, 77, 7);
    SetRecord(tables, 60, 77, 60);
}

std::vector<std::pair<uint32_t, uint8_t>> FullWithTwinsCodes(uint8_t twin) {
    std::vector<std::pair<uint32_t, uint8_t>> codes = {{77, twin}};
    for (uint32_t r = 1; r <= 100; ++r) {
        if (r != 7 && r != 60) {
            codes.push_back({500 + r, 1});
        }
    }
    return codes;
}

class TroubleCodeRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TroubleCodeRead, IsCompleteWhenEveryHeldRecordIsThere) {
    const ReadCase& c = GetParam();
    auto tables = std::make_unique<LiveTables>();
    c.Make(*tables);
    std::vector<OpenCode> codes = {Open(1, 1, 1)}; // left empty when incomplete
    EXPECT_EQ(CompleteTroubleCodes(*tables, codes), c.Complete);
    std::vector<std::pair<uint32_t, uint8_t>> got;
    for (const OpenCode& code : codes) {
        got.push_back({code.Spn, code.Occurrences});
    }
    EXPECT_EQ(got, c.Codes);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TroubleCodeRead,
    ::testing::Values(
        ReadCase{"noRecordsHeld", [](LiveTables& tables) { Counters(tables, 0, 0); }, true, {}},
        ReadCase{"aHeldRecordNotYetRead",
                 [](LiveTables& tables) {
                     Counters(tables, 3, 3);
                     SetRecord(tables, 1, 110, 1);
                     SetRecord(tables, 3, 100, 1);
                 },
                 false,
                 {}},
        ReadCase{"countersNotRead",
                 [](LiveTables& tables) {
                     Counters(tables, 1, 1);
                     SetRecord(tables, 1, 110, 1);
                     tables.ParameterList[ParameterId::AdtcRecordCount - 1].valid = 0;
                 },
                 false,
                 {}},
        ReadCase{
            "aNegativeRecordCount", [](LiveTables& tables) { Counters(tables, 0, -1); }, false, {}},
        // Records beyond P23 are stale: they do not count.
        ReadCase{"recordsBeyondTheCount",
                 [](LiveTables& tables) {
                     Counters(tables, 2, 2);
                     SetRecord(tables, 1, 110, 1);
                     SetRecord(tables, 2, 100, 1);
                     SetRecord(tables, 3, 190, 1);
                 },
                 true,
                 {{100, 1}, {110, 1}}},
        // P22 of 0 names record 100: it is the newest, record 60 is newer than 7.
        ReadCase{"fullWithNewestZero", [](LiveTables& tables) { FullWithTwins(tables, 0); }, true,
                 FullWithTwinsCodes(60)},
        ReadCase{"fullWithNewestHundred", [](LiveTables& tables) { FullWithTwins(tables, 100); },
                 true, FullWithTwinsCodes(60)},
        // Going back from record 30: 29 .. 1, then 100 .. 31. Record 7 is newer.
        ReadCase{"fullWithNewestThirty", [](LiveTables& tables) { FullWithTwins(tables, 30); },
                 true, FullWithTwinsCodes(7)},
        ReadCase{"fullWithNewestSixty", [](LiveTables& tables) { FullWithTwins(tables, 60); }, true,
                 FullWithTwinsCodes(60)},
        ReadCase{"fullWithNewestSix", [](LiveTables& tables) { FullWithTwins(tables, 6); }, true,
                 FullWithTwinsCodes(60)},
        // Outside 1..100 P22 names no record: taken as 100, never read beyond the table.
        ReadCase{"newestOutOfRange", [](LiveTables& tables) { FullWithTwins(tables, 250); }, true,
                 FullWithTwinsCodes(60)},
        ReadCase{"aCountAboveTheTable",
                 [](LiveTables& tables) {
                     FullWithTwins(tables, 100);
                     Counters(tables, 100, 180);
                 },
                 true, FullWithTwinsCodes(60)}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return param.param.Name; });

TEST(TroubleCodeChanges, ClearedAndChangedCodesCarryTheirFields) {
    OpenCode before = Open(110, 0, 1);
    before.LampStatus = 0x10;
    before.EngineHoursRaw = 777;
    OpenCode after = before;
    after.Occurrences = 4;
    after.LampStatus = 0x14;
    after.EngineHoursRaw = 900;

    const auto cleared = TroubleCodeChanges({before}, {});
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].Code.LampStatus, 0x10);
    EXPECT_EQ(cleared[0].Code.EngineHoursRaw, 777u);

    const auto changed = TroubleCodeChanges({before}, {after});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Kind, EventKind::CodeCountChanged);
    EXPECT_EQ(changed[0].Code.Occurrences, 4);
    EXPECT_EQ(changed[0].Code.PreviousOccurrences, 1);
    EXPECT_EQ(changed[0].Code.LampStatus, 0x14);
    EXPECT_EQ(changed[0].Code.EngineHoursRaw, 900u);

    // The same SPN with another FMI is another code.
    const auto other = TroubleCodeChanges({Open(110, 0, 1)}, {Open(110, 1, 1)});
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0].Kind, EventKind::CodeCleared);
    EXPECT_EQ(other[1].Kind, EventKind::CodeAppeared);
}

} // namespace
} // namespace vx30
