#include "demo/DemoTroubleCode.h"

#include "demo/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vx30 {
namespace {

TEST(SeededRandom, FollowsTheClassicSequence) {
    SeededRandom random(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (const int value : expected) {
        EXPECT_EQ(random.Rand(), value);
    }
}

TEST(MakeDemoTroubleCode, DrawsLampOccurrenceSpnAndFmiInThatOrder) {
    LiveTables tables;
    tables.ADTC_Pt = 4;
    tables.ADTC_Number = 4;
    // lamp 5 % 4 = 1 -> 4; occurrence [43 % 30 = 13] = 6; SPN [17 % 9 = 8] = 190;
    // engine-speed FMIs [7 % 6 = 1] = 1.
    testing::ScriptedRandom random{5, 43, 17, 7};
    MakeDemoTroubleCode(tables, 123456, random);

    EXPECT_EQ(random.DrawCount(), 4u);
    const AdtcEntry& entry = tables.AdtcList[4];
    EXPECT_EQ(entry.valid, 1);
    EXPECT_EQ(entry.record.LampStatus, 4);
    EXPECT_EQ(entry.record.OccurrenceCount, 6);
    EXPECT_EQ(entry.record.Spn, 190u);
    EXPECT_EQ(entry.record.Fmi, 1);
    EXPECT_EQ(entry.record.EngineHours, 123456u);
    EXPECT_EQ(tables.ADTC_Pt, 5);
    EXPECT_EQ(tables.ADTC_Number, 5);
    EXPECT_EQ(tables.ParameterList[21].value, 5); // ID 22
    EXPECT_EQ(tables.ParameterList[22].value, 5); // ID 23
    EXPECT_EQ(tables.AdtcList[3].valid, 0);
}

TEST(MakeDemoTroubleCode, FmiTablesPerSpn) {
    const struct {
        int spnDraw;
        int fmiDraw;
        uint32_t spn;
        uint8_t fmi;
    } cases[] = {
        {0, 2, 92, 16},  {1, 1, 96, 17},   {2, 2, 100, 18}, {3, 0, 102, 1},
        {4, 1, 105, 15}, {5, 0, 110, 0},   {6, 7, 158, 18}, {7, 3, 168, 4},
        {8, 5, 190, 18}, {17, 8, 190, 15}, // draws wrap: 17 % 9 = 8, 8 % 6 = 2
    };
    for (const auto& c : cases) {
        LiveTables tables;
        testing::ScriptedRandom random{0, 0, c.spnDraw, c.fmiDraw};
        MakeDemoTroubleCode(tables, 0, random);
        EXPECT_EQ(tables.AdtcList[0].record.Spn, c.spn) << c.spnDraw;
        EXPECT_EQ(tables.AdtcList[0].record.Fmi, c.fmi) << c.spnDraw << "/" << c.fmiDraw;
    }
}

// With a fixed seed, a long run of codes stays inside the tables: one lamp
// field of 01, a listed occurrence count, an FMI of its SPN's list; the count
// stops at 100 and the position wraps.
TEST(MakeDemoTroubleCode, SeededRunStaysInsideTheTables) {
    LiveTables tables;
    SeededRandom random(20120305);
    int speedCodes = 0;
    for (int n = 1; n <= 250; ++n) {
        const int32_t index = tables.ADTC_Pt;
        MakeDemoTroubleCode(tables, static_cast<uint32_t>(n), random);
        const AdtcRecord& r = tables.AdtcList[index].record;
        EXPECT_TRUE(r.LampStatus == 1 || r.LampStatus == 4 || r.LampStatus == 16 ||
                    r.LampStatus == 64)
            << int(r.LampStatus);
        EXPECT_NE(std::find(std::begin(DemoOccurrenceCounts), std::end(DemoOccurrenceCounts),
                            r.OccurrenceCount),
                  std::end(DemoOccurrenceCounts));
        const uint32_t* spn =
            std::find(std::begin(DemoTroubleSpns), std::end(DemoTroubleSpns), r.Spn);
        ASSERT_NE(spn, std::end(DemoTroubleSpns));
        const DemoFmiList fmis = DemoFmisOf(static_cast<int>(spn - DemoTroubleSpns));
        EXPECT_NE(std::find(fmis.Fmis, fmis.Fmis + fmis.Count, r.Fmi), fmis.Fmis + fmis.Count)
            << "SPN " << r.Spn << " FMI " << int(r.Fmi);
        if (r.Spn == 190) {
            ++speedCodes;
            EXPECT_TRUE(r.Fmi == 0 || r.Fmi == 1 || (r.Fmi >= 15 && r.Fmi <= 18));
        }
        EXPECT_EQ(r.EngineHours, static_cast<uint32_t>(n));
        EXPECT_EQ(tables.ADTC_Number, std::min(n, 100));
        EXPECT_EQ(tables.ADTC_Pt, n % 100);
        EXPECT_EQ(tables.ParameterList[21].value, tables.ADTC_Pt);
        EXPECT_EQ(tables.ParameterList[22].value, tables.ADTC_Number);
    }
    EXPECT_GT(speedCodes, 0) << "the seed should reach every SPN in 250 draws";
}

TEST(MakeDemoTroubleCode, APositionLeftAtRecord100ByTheControllerWrapsToTheFirstEntry) {
    // After a link the position is the controller's newest record number,
    // which may be 100: one past the table.
    const struct {
        int32_t pt;
        int entry;
        int32_t next;
    } cases[] = {{99, 99, 0}, {100, 0, 1}, {-3, 0, 1}, {250, 50, 51}};
    for (const auto& c : cases) {
        auto tables = std::make_unique<LiveTables>();
        tables->ADTC_Pt = c.pt;
        tables->ADTC_Number = 100;
        testing::ScriptedRandom random{0};
        MakeDemoTroubleCode(*tables, 1, random);
        EXPECT_EQ(tables->AdtcList[c.entry].valid, 1) << c.pt;
        EXPECT_EQ(tables->ADTC_Pt, c.next) << c.pt;
        EXPECT_EQ(tables->ADTC_Number, 100);
    }
}

} // namespace
} // namespace vx30
