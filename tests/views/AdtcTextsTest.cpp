#include "views/AdtcTexts.h"
#include "views/AdtcAlert.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vx30 {
namespace {

// Live tables with trouble code records whose occurrence counter is their
// record number, so a row's text tells which record it shows.
class AdtcTexts : public ::testing::Test {
protected:
    void SetParameter(int id, int32_t value) { tables.ParameterList[id - 1] = {1, value}; }

    void StoreRecord(int recordNumber, AdtcRecord record = {}) {
        record.OccurrenceCount = static_cast<uint8_t>(recordNumber);
        tables.AdtcList[recordNumber - 1] = {1, record};
    }

    // The record number a row shows, 0 for an empty row.
    int RecordInRow(int row) {
        AdtcGridRow out;
        if (!BuildAdtcGridRow(out, tables, names, 0, row)) {
            return 0;
        }
        return tables.AdtcList[out.EntryIndex].record.OccurrenceCount;
    }

    LiveTables tables;
    ItemTextGrid names;
};

TEST_F(AdtcTexts, RowOneIsTheNewestRecordAndRowsRunBackwardsAroundTheList) {
    struct Case {
        int32_t Newest; // parameter 22
        int Row;
        int Entry;
    };
    const Case cases[] = {
        {3, 1, 2},
        {3, 2, 1},
        {3, 3, 0},
        {3, 4, 99},
        {3, 100, 3},
        {0, 1, 99},
        {0, 100, 0},
        {100, 1, 99},
        {100, 100, 0},
        {1, 1, 0},
        {50, 51, 99},
        {50, 50, 0},
        // Outside 0..100 the value wraps modulo 100, so no index leaves the list.
        {103, 1, 2},
        {-1, 1, 98},
        {-100, 1, 99},
        {250, 1, 49},
    };
    for (const Case& c : cases) {
        SetParameter(22, c.Newest);
        EXPECT_EQ(AdtcEntryIndexForRow(tables, c.Row), c.Entry)
            << "parameter 22 = " << c.Newest << ", row " << c.Row;
    }
    SetParameter(22, 3);
    EXPECT_EQ(AdtcEntryIndexForRow(tables, 0), -1);
    EXPECT_EQ(AdtcEntryIndexForRow(tables, 101), -1);
    EXPECT_EQ(AdtcEntryIndexForRow(tables, -5), -1);
}

TEST_F(AdtcTexts, ExtremeNewestRecordValuesStayInsideTheList) {
    for (const int32_t newest : {INT32_MIN, INT32_MIN + 1, -101, 101, 199, 200, INT32_MAX}) {
        SetParameter(22, newest);
        for (int row = 1; row <= 100; ++row) {
            const int index = AdtcEntryIndexForRow(tables, row);
            ASSERT_GE(index, 0) << newest << " row " << row;
            ASSERT_LT(index, AdtcCapacity) << newest << " row " << row;
        }
        TADTC_StringInfo info;
        EXPECT_FALSE(BuildAdtcStringInfo(info, tables, names, 0)); // nothing stored yet
    }
}

TEST_F(AdtcTexts, ThreeRecordsNewestThirdLeaveRowFourEmptyUntilRecordHundredExists) {
    SetParameter(22, 3);
    SetParameter(23, 3);
    for (int r = 1; r <= 3; ++r) {
        StoreRecord(r);
    }
    EXPECT_EQ(RecordInRow(1), 3);
    EXPECT_EQ(RecordInRow(2), 2);
    EXPECT_EQ(RecordInRow(3), 1);
    EXPECT_EQ(RecordInRow(4), 0);
    StoreRecord(100);
    EXPECT_EQ(RecordInRow(4), 100);
}

TEST_F(AdtcTexts, WrappedListWithNewestZeroShowsRecordHundredFirst) {
    SetParameter(22, 0);
    SetParameter(23, 100);
    for (int r = 1; r <= 100; ++r) {
        StoreRecord(r);
    }
    EXPECT_EQ(RecordInRow(1), 100);
    EXPECT_EQ(RecordInRow(2), 99);
    EXPECT_EQ(RecordInRow(100), 1);
}

TEST_F(AdtcTexts, NoRowIsShownWhileTheControllerHoldsNoRecords) {
    SetParameter(22, 2);
    StoreRecord(1);
    StoreRecord(2);
    SetParameter(23, 0);
    AdtcGridRow row;
    row.Number = "stale";
    EXPECT_FALSE(BuildAdtcGridRow(row, tables, names, 0, 1));
    EXPECT_FALSE(row.Shown);
    EXPECT_EQ(row.Number, "");
    SetParameter(23, 2);
    EXPECT_TRUE(BuildAdtcGridRow(row, tables, names, 0, 1));
    EXPECT_FALSE(BuildAdtcGridRow(row, tables, names, 0, 0));
    EXPECT_FALSE(BuildAdtcGridRow(row, tables, names, 0, 101));
}

TEST_F(AdtcTexts, OnlyAlertOnePaintsRowOneRedButAnyAlertCounts) {
    SetParameter(22, 2);
    SetParameter(23, 2);
    StoreRecord(1);
    StoreRecord(2);
    struct Case {
        int32_t Alert;
        bool On, RowOneRed;
    };
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        SetParameter(29, c.Alert);
        AdtcGridRow first, second;
        BuildAdtcGridRow(first, tables, names, 0, 1);
        BuildAdtcGridRow(second, tables, names, 0, 2);
        EXPECT_EQ(AdtcAlertOn(tables), c.On) << c.Alert;
        EXPECT_EQ(first.Highlighted, c.RowOneRed) << c.Alert;
        EXPECT_FALSE(second.Highlighted) << c.Alert;
    }
    // An empty row 1 is not painted, alert or not.
    SetParameter(29, 1);
    tables.AdtcList[1].valid = 0;
    AdtcGridRow first;
    BuildAdtcGridRow(first, tables, names, 0, 1);
    EXPECT_FALSE(first.Highlighted);
}

TEST_F(AdtcTexts, CellTextsOfARow) {
    names.Cells[19][0] = "110 - Engine Coolant Temperature";
    SetParameter(22, 7);
    SetParameter(23, 7);
    StoreRecord(7, {0x44, 3, 0, 110, 123});
    AdtcGridRow row;
    ASSERT_TRUE(BuildAdtcGridRow(row, tables, names, 0, 1));
    EXPECT_EQ(row.Number, "1");
    EXPECT_EQ(row.Hours, "6.15");
    EXPECT_EQ(row.SpnLine, "110 - Engine Coolant Temperature");
    EXPECT_EQ(row.FmiLine, "FMI=3 Voltage above normal, or shorted to high source.");
    EXPECT_EQ(row.OccurrenceLine, "Occur Counter=7");
    EXPECT_FALSE(row.Lamps[0]);
    EXPECT_TRUE(row.Lamps[1]);
    EXPECT_FALSE(row.Lamps[2]);
    EXPECT_TRUE(row.Lamps[3]);

    ASSERT_TRUE(BuildAdtcGridRow(row, tables, names, 1, 1));
    EXPECT_EQ(row.OccurrenceLine, "發生次數=7");
    EXPECT_EQ(row.FmiLine, "FMI=3 電壓高於正常或高壓短路");
    ASSERT_TRUE(BuildAdtcGridRow(row, tables, names, 2, 1));
    EXPECT_EQ(row.OccurrenceLine, "发生次数=7");
    ASSERT_TRUE(BuildAdtcGridRow(row, tables, names, 3, 1));
    EXPECT_EQ(row.OccurrenceLine, "Occur Counter=7");
}

TEST(AdtcTextPieces, SpnLineNamesTheItemRowOrSaysUnknown) {
    ItemTextGrid names;
    names.Cells[41][0] = "190 - Engine Speed";
    names.Cells[67][0] = "Hours since service";
    struct Case {
        uint32_t Spn;
        const char* Line;
    };
    const Case cases[] = {
        {190, "190 - Engine Speed"},
        {3, "Hours since service"}, // the computed rows take part in the lookup
        {51, ""},                   // in the table, but the language file gave no name
        {99999, "SPN=99999 Unknow Error!"},
        {0, "SPN=0 Unknow Error!"},
        {0xFFFFFFFFu, "SPN=-1 Unknow Error!"}, // the controller's 32 bits read signed
        {0x80000000u, "SPN=-2147483648 Unknow Error!"},
    };
    for (const Case& c : cases) {
        AdtcRecord record;
        record.Spn = c.Spn;
        EXPECT_EQ(AdtcSpnLine(record, names), c.Line) << c.Spn;
    }
}

TEST(AdtcTextPieces, FmiLineWithReservedAndLanguageTexts) {
    struct Case {
        uint8_t Fmi;
        uint8_t Language;
        const char* Line;
    };
    const Case cases[] = {
        {31, 0, "FMI=31 Condition exists."},
        {20, 0, "FMI=20 Reserved for SAE assignment."},
        {255, 0, "FMI=255 Reserved for SAE assignment."},
        {20, 1, "FMI=20 保留"},
        {2, 7, "FMI=2 Data erratic, intermittent or incorrect."},
    };
    for (const Case& c : cases) {
        AdtcRecord record;
        record.Fmi = c.Fmi;
        EXPECT_EQ(AdtcFmiLine(record, c.Language), c.Line);
    }
}

TEST(AdtcTextPieces, LampsLightOnTheLowerBitOfEachField) {
    struct Case {
        uint8_t LampStatus;
        bool Lit[4]; // protect, amber, red, malfunction
    };
    const Case cases[] = {
        {0x44, {false, true, false, true}},   {0x03, {true, false, false, false}},
        {0x01, {true, false, false, false}},  {0x02, {false, false, false, false}},
        {0xAA, {false, false, false, false}}, {0x55, {true, true, true, true}},
        {0x10, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        for (int lamp = 0; lamp < 4; ++lamp) {
            EXPECT_EQ(AdtcLampLit(c.LampStatus, lamp), c.Lit[lamp])
                << "status " << int{c.LampStatus} << " lamp " << lamp;
        }
    }
    EXPECT_FALSE(AdtcLampLit(0xFF, 4));
    EXPECT_FALSE(AdtcLampLit(0xFF, -1));
}

TEST(AdtcTextPieces, EngineHoursInTheGeneralFormat) {
    struct Case {
        uint32_t Raw;
        const char* Separator;
        const char* Text;
    };
    const Case cases[] = {
        {123, ".", "6.15"},
        {123, ",", "6,15"},
        {0, ".", "0"},
        {20, ".", "1"},
        {4294967295u, ".", "214748364.75"},
    };
    for (const Case& c : cases) {
        AdtcRecord record;
        record.EngineHours = c.Raw;
        EXPECT_EQ(AdtcHoursText(record, c.Separator), c.Text) << c.Raw;
    }
}

TEST_F(AdtcTexts, StringInfoOfTheNewestRecord) {
    names.Cells[41][0] = "190 - Engine Speed";
    SetParameter(22, 2);
    StoreRecord(1, {0x00, 9, 0, 16, 40});
    StoreRecord(2, {0x44, 18, 0, 190, 123});
    TADTC_StringInfo info;
    ASSERT_TRUE(BuildAdtcStringInfo(info, tables, names, 0));
    EXPECT_EQ(info.ProtectLamp, 0);
    EXPECT_EQ(info.AmberLamp, 1);
    EXPECT_EQ(info.RedLamp, 0);
    EXPECT_EQ(info.MilLamp, 1);
    EXPECT_EQ(info.HoursLine, "Engine Hour=6.15 , Occur Counter=2");
    EXPECT_EQ(info.SpnLine, "190 - Engine Speed");
    EXPECT_EQ(info.FmiLine,
              "FMI=18 Data valid but below normal operating range - Moderately Severe Level.");

    ASSERT_TRUE(BuildAdtcStringInfo(info, tables, names, 1));
    EXPECT_EQ(info.HoursLine, "引擎小時=6.15 , 發生次數=2");
    ASSERT_TRUE(BuildAdtcStringInfo(info, tables, names, 2));
    EXPECT_EQ(info.HoursLine, "发动机小时=6.15 , 发生次数=2");

    // The box uses the newest record whatever parameter 23 says.
    SetParameter(23, 0);
    SetParameter(22, 1);
    ASSERT_TRUE(BuildAdtcStringInfo(info, tables, names, 0));
    EXPECT_EQ(info.AmberLamp, 0);
    EXPECT_EQ(info.SpnLine, "SPN=16 Unknow Error!");
}

TEST_F(AdtcTexts, EmptyNewestEntryClearsWhatTheBoxShowedBefore) {
    SetParameter(22, 0);
    StoreRecord(100, {0xFF, 1, 0, 190, 100});
    TADTC_StringInfo info;
    ASSERT_TRUE(BuildAdtcStringInfo(info, tables, names, 0));
    EXPECT_NE(info.HoursLine, "");
    SetParameter(22, 5); // record 5 has not come yet
    EXPECT_FALSE(BuildAdtcStringInfo(info, tables, names, 0));
    EXPECT_EQ(info.ProtectLamp + info.AmberLamp + info.RedLamp + info.MilLamp, 0);
    EXPECT_EQ(info.HoursLine, "");
    EXPECT_EQ(info.FmiLine, "");
    EXPECT_EQ(info.SpnLine, "");
}

TEST_F(AdtcTexts, CountLabel) {
    EXPECT_EQ(AdtcCountText(tables), "Number of ADTC : 0");
    tables.ADTC_Number = 57;
    EXPECT_EQ(AdtcCountText(tables), "Number of ADTC : 57");
}

TEST_F(AdtcTexts, BoxAndPageStepsFollowTheAlertAndCatchItsEnd) {
    struct Tick {
        int32_t Alert;
        AdtcBoxStep Box;
        AdtcGridStep Grid;
        bool Shown;
    };
    // The alert goes from 3 to 0: every alerting tick draws, the first quiet
    // tick draws idle once, later quiet ticks do nothing.
    const Tick ticks[] = {
        {0, AdtcBoxStep::Leave, AdtcGridStep::Leave, false},
        {3, AdtcBoxStep::DrawAlerting, AdtcGridStep::FollowNewest, true},
        {3, AdtcBoxStep::DrawAlerting, AdtcGridStep::FollowNewest, true},
        {0, AdtcBoxStep::DrawIdle, AdtcGridStep::Repaint, false},
        {0, AdtcBoxStep::Leave, AdtcGridStep::Leave, false},
        {1, AdtcBoxStep::DrawAlerting, AdtcGridStep::FollowNewest, true},
    };
    bool boxShown = false;
    bool gridShown = false;
    int tick = 0;
    for (const Tick& t : ticks) {
        SetParameter(29, t.Alert);
        EXPECT_EQ(NextAdtcBoxStep(tables, boxShown), t.Box) << "tick " << tick;
        EXPECT_EQ(NextAdtcGridStep(tables, gridShown), t.Grid) << "tick " << tick;
        EXPECT_EQ(boxShown, t.Shown) << "tick " << tick;
        EXPECT_EQ(gridShown, t.Shown) << "tick " << tick;
        ++tick;
    }
}

} // namespace
} // namespace vx30
