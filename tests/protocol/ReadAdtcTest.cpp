/*
 * Exercises how ADTC records are chosen for a request, marked for a fresh fetch once the table is
 * full, framed into a ReadAdtc request and decoded from replies. Report puts the controller's P22,
 * P23 and P29 into ParameterList, Hold marks record numbers as held and recounts them, and each
 * test then calls SelectAdtcRecords, BuildReadAdtc or DecodeReadAdtc on a fresh LiveTables. Record
 * numbers are 1-based and stored at AdtcList[r - 1]. The round test chains building and decoding
 * so that each reply answers exactly the records the previous frame asked for.
 */
#include "ReplyBytes.h"

#include "protocol/AdtcMessages.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace vx30 {
namespace {

using test::Bytes;

// The controller's three reported values: P22 is the newest record number, P23 the record count
// and P29 the alert value, as Report stores them.
struct Controller {
    int32_t p22, p23, p29;
};

// Stores each value with its valid flag set at its 1-based ParameterId, so index id - 1.
void Report(LiveTables& tables, Controller c) {
    tables.ParameterList[ParameterId::NewestAdtcRecord - 1] = {1, c.p22};
    tables.ParameterList[ParameterId::AdtcRecordCount - 1] = {1, c.p23};
    tables.ParameterList[ParameterId::AdtcAlert - 1] = {1, c.p29};
}

// Marks records first..last inclusive as held; first must be at least 1, or the index goes below
// the table.
void Hold(LiveTables& tables, int first, int last) {
    for (int r = first; r <= last; ++r) {
        tables.AdtcList[r - 1].valid = 1;
    }
    // ADTC_Number is recounted from the flags rather than set to last - first + 1, so it matches
    // what the code under test would count.
    tables.ADTC_Number = CountValidAdtc(tables);
}

// Record numbers first..last as one byte each; first greater than last gives an empty list.
Bytes Range(int first, int last) {
    Bytes records;
    for (int r = first; r <= last; ++r) {
        records.push_back(static_cast<uint8_t>(r));
    }
    return records;
}

Bytes Concat(Bytes a, const Bytes& b) {
    test::Append(a, b);
    return a;
}

// Copies only the first Count entries, so stale bytes beyond Count never reach a comparison.
Bytes Selected(const AdtcSelection& selection) {
    return Bytes(selection.Records, selection.Records + selection.Count);
}

struct SelectionCase {
    std::string name;
    // heldFirst of 0 skips Hold entirely, so heldLast is ignored then.
    int heldFirst, heldLast; // records already valid (0, 0: none)
    int32_t adtcPt;
    Controller controller;
    Bytes expected;
};

TEST(SelectAdtcRecords, Cases) {
    // Each case gives the held records, ADTC_Pt and the controller's values, and the expected
    // selection in order: at most 20 records from the scan, then the alert byte when one is added.
    // For example, nothing held and P23 of 30 scans 1..20, and P22 of 30 lies past the scan, so
    // alert 5 follows.
    const SelectionCase cases[] = {
        {"scan stops at 20 before the newest: alert added",
         0,
         0,
         0,
         {30, 30, 5},
         Concat(Range(1, 20), {5})},
        {"scan passes the newest: no alert", 0, 0, 0, {10, 30, 5}, Range(1, 20)},
        {"newest is the 20th looked at", 0, 0, 0, {20, 30, 5}, Range(1, 20)},
        {"all held, no alert: nothing", 1, 12, 0, {12, 12, 0}, {}},
        {"all held, alert asked for alone", 1, 12, 12, {12, 12, 7}, {7}},
        {"only missing records, up to P23", 1, 10, 0, {15, 15, 0}, Range(11, 15)},
        {"records beyond 100 are never scanned", 1, 95, 0, {100, 255, 0}, Range(96, 100)},
        {"alert uses the low byte of P29", 0, 0, 0, {0, 0, 0x105}, {5}},
        {"negative P23 scans nothing", 0, 0, 0, {0, -3, 0}, {}},
    };
    for (const SelectionCase& c : cases) {
        // A fresh LiveTables per case keeps one case's held records out of the next.
        LiveTables tables;
        if (c.heldFirst > 0) {
            Hold(tables, c.heldFirst, c.heldLast);
        }
        tables.ADTC_Pt = c.adtcPt;
        Report(tables, c.controller);
        EXPECT_EQ(Selected(SelectAdtcRecords(tables)), c.expected) << c.name;
    }
}

struct OverwriteCase {
    std::string name;
    int32_t adtcPt, p22;
    int firstMarked, lastMarked;       // 0, 0: none
    // A second marked range, for marks that wrap from record 100 back to record 1; 0, 0 marks
    // nothing.
    int roundFirst = 0, roundLast = 0; // marked after going round the end
};

// All 100 held and the controller's newest record moved on: the records
// written since are marked for fetching again.
TEST(SelectAdtcRecords, OverwrittenRecordsWhenFull) {
    // Each case marks records ADTC_Pt + 1 up to P22 invalid, wrapping past 100. For example, 50
    // and 3 marks 51..100 and then 1..3; a P22 of 250 stops at 100; a P22 of 0 or below, or an
    // ADTC_Pt at the int32 maximum, marks nothing.
    const OverwriteCase cases[] = {
        {"three new records", 10, 13, 11, 13},
        {"newest went round the end", 50, 3, 51, 100, 1, 3},
        {"round the end from record 100", 100, 1, 0, 0, 1, 1},
        {"P22 of 0 is no record", 50, 0, 0, 0},
        {"P22 above 100 stays inside the table", 98, 250, 99, 100},
        {"P22 far above 100", 0, 0x7FFFFFFF, 1, 100},
        {"negative P22", 5, -7, 0, 0},
        {"ADTC_Pt at its limit", 0x7FFFFFFF, 3, 0, 0},
    };
    // Memory right after the tables shows a write past the last record.
    struct Guarded {
        LiveTables tables;
        // Sits directly after tables in the same object, so any write past the tables' end changes
        // a guard byte.
        uint8_t guard[4096];
    };
    for (const OverwriteCase& c : cases) {
        // Heap allocation keeps the roughly 4 KB guard plus the tables off the test's stack.
        auto guarded = std::make_unique<Guarded>();
        std::memset(guarded->guard, 0x5C, sizeof guarded->guard);
        LiveTables& tables = guarded->tables;
        Hold(tables, 1, 100);
        // Test_Mode_Info is preset so the check below can show that marking records leaves Rcv
        // alone.
        tables.Test_Mode_Info = {1, 1, 1, 1};
        tables.ADTC_Pt = c.adtcPt;
        // P23 of 100 reports a full table; P29 of 0 adds no alert.
        Report(tables, {c.p22, 100, 0});
        SelectAdtcRecords(tables);
        for (int r = 1; r <= 100; ++r) {
            // A record is expected unmarked (valid 1) unless it falls in either range.
            const bool marked = (r >= c.firstMarked && r <= c.lastMarked) ||
                                (r >= c.roundFirst && r <= c.roundLast);
            EXPECT_EQ(tables.AdtcList[r - 1].valid, marked ? 0 : 1) << c.name << " record " << r;
        }
        EXPECT_EQ(tables.Test_Mode_Info.Rcv, 1) << c.name;
        // All 4096 guard bytes must still hold 0x5C.
        EXPECT_EQ(std::count(guarded->guard, guarded->guard + sizeof guarded->guard, 0x5C), 4096)
            << c.name;
    }
}

// With 99 records held, a P22 past ADTC_Pt marks nothing, because marking only happens with all
// 100 held.
TEST(SelectAdtcRecords, NothingMarkedUnlessFull) {
    LiveTables tables;
    Hold(tables, 1, 99);
    tables.ADTC_Pt = 10;
    Report(tables, {13, 99, 0});
    SelectAdtcRecords(tables);
    EXPECT_EQ(CountValidAdtc(tables), 99);
}

// One 12-byte reply group: record number, lamps, FMI and count bytes, then SPN and engine hours as
// little-endian double words.
Bytes AdtcGroup(uint8_t r, uint8_t lamps, uint8_t fmi, uint8_t count, uint32_t spn,
                uint32_t hours) {
    Bytes group = {r, lamps, fmi, count};
    test::AppendDWord(group, spn);
    test::AppendDWord(group, hours);
    return group;
}

// The payload opens with the group count, then the groups, framed as a ReadAdtc reply.
Bytes AdtcReply(std::initializer_list<Bytes> groups) {
    Bytes payload = {static_cast<uint8_t>(groups.size())};
    for (const Bytes& group : groups) {
        test::Append(payload, group);
    }
    return test::Reply(FunctionCode::ReadAdtc, payload);
}

// Same controller values as the first selection case, so the frame carries the 20 scanned records
// plus alert 5, and 21 is returned.
TEST(BuildReadAdtc, FrameOfTheSelection) {
    LiveTables tables;
    Report(tables, {30, 30, 5});
    TxFrame frame;
    EXPECT_EQ(BuildReadAdtc(frame, {}, tables), 21);
    // Header bytes for the default address, then the count byte 21, then the record numbers.
    Bytes expected = {0x06, 0x26, 0x05, 0x02, 21};
    test::Append(expected, Concat(Range(1, 20), {5}));
    EXPECT_EQ(Bytes(frame.Bytes, frame.Bytes + frame.Length), test::WithCrc(expected));
}

// A return of 0 means nothing was selected; the frame must be left exactly as it was, which the
// planted 0x42 shows.
TEST(BuildReadAdtc, NothingToAskLeavesTheFrame) {
    LiveTables tables;
    Report(tables, {0, 0, 0});
    TxFrame frame;
    frame.Length = 0;
    frame.Bytes[0] = 0x42;
    EXPECT_EQ(BuildReadAdtc(frame, {}, tables), 0);
    EXPECT_EQ(frame.Length, 0);
    EXPECT_EQ(frame.Bytes[0], 0x42);
}

// 45 records missing and no alert: three requests of 20, 20 and 5.
TEST(BuildReadAdtc, MissingRecordsComeInRounds) {
    LiveTables tables;
    Report(tables, {45, 45, 0});
    std::vector<int32_t> rounds;
    // At most five rounds, so a selection that never empties ends the loop instead of hanging.
    for (int round = 0; round < 5; ++round) {
        TxFrame frame;
        const int32_t k = BuildReadAdtc(frame, {}, tables);
        if (k == 0) {
            break;
        }
        rounds.push_back(k);
        Bytes payload = {static_cast<uint8_t>(k)};
        for (int32_t i = 0; i < k; ++i) {
            // Record numbers start at frame byte 5: four header bytes and the count byte come
            // first. Each requested record is answered with one group.
            test::Append(payload, AdtcGroup(frame.Bytes[5 + i], 0, 1, 1, 100, 0));
        }
        RxRing ring;
        test::PlaceReply(ring, test::Reply(FunctionCode::ReadAdtc, payload));
        // Decoding marks the answered records valid, so the next BuildReadAdtc selects only those
        // still missing.
        ASSERT_TRUE(DecodeReadAdtc(ring, tables));
    }
    EXPECT_EQ(rounds, (std::vector<int32_t>{20, 20, 5}));
    EXPECT_EQ(tables.ADTC_Number, 45);
    // ADTC_Pt reaches 45 when record 45, the newest by P22, is decoded in the last round.
    EXPECT_EQ(tables.ADTC_Pt, 45);
}

TEST(DecodeReadAdtc, StoresRecordsAndCountsValidEntries) {
    LiveTables tables;
    Report(tables, {5, 3, 0});
    RxRing ring;
    test::PlaceReply(ring,
                     AdtcReply({AdtcGroup(5, 0x44, 31, 2, 0x00080001, 123456),
                                AdtcGroup(1, 1, 2, 3, 100, 4), AdtcGroup(100, 9, 9, 9, 9, 9)}),
                     2030);
    ASSERT_TRUE(DecodeReadAdtc(ring, tables));
    // Record 5 lives at index 4.
    const AdtcEntry& five = tables.AdtcList[4];
    EXPECT_EQ(five.valid, 1);
    EXPECT_EQ(five.record.LampStatus, 0x44);
    EXPECT_EQ(five.record.Fmi, 31);
    EXPECT_EQ(five.record.OccurrenceCount, 2);
    EXPECT_EQ(five.record.Spn, 0x00080001u);
    EXPECT_EQ(five.record.EngineHours, 123456u);
    EXPECT_EQ(tables.AdtcList[99].valid, 1);
    // Records 1, 5 and 100 give three valid entries.
    EXPECT_EQ(tables.ADTC_Number, 3);
    // Record 5 is P22, so ADTC_Pt follows it.
    EXPECT_EQ(tables.ADTC_Pt, 5);

    // The same records again, another order: still three valid entries.
    test::PlaceReply(ring, AdtcReply({AdtcGroup(1, 0, 0, 0, 0, 0), AdtcGroup(5, 0, 0, 0, 0, 0)}));
    ASSERT_TRUE(DecodeReadAdtc(ring, tables));
    // The count comes from the valid flags, so decoding held records again does not raise it.
    EXPECT_EQ(tables.ADTC_Number, 3);
    // Record 5 is overwritten with the new group's fields.
    EXPECT_EQ(tables.AdtcList[4].record.Spn, 0u);
}

// Records 0, 101 and 255 lie outside 1..100 and are dropped; only record 2 is stored.
TEST(DecodeReadAdtc, RecordNumbersOutsideTheTableAreSkipped) {
    LiveTables tables;
    Report(tables, {0, 0, 0});
    RxRing ring;
    test::PlaceReply(ring, AdtcReply({AdtcGroup(0, 1, 1, 1, 1, 1), AdtcGroup(101, 1, 1, 1, 1, 1),
                                      AdtcGroup(255, 1, 1, 1, 1, 1), AdtcGroup(2, 1, 1, 1, 1, 1)}));
    ASSERT_TRUE(DecodeReadAdtc(ring, tables));
    EXPECT_EQ(tables.ADTC_Number, 1);
    EXPECT_EQ(tables.AdtcList[1].valid, 1);
    EXPECT_EQ(tables.ADTC_Pt, 0); // record 0 is not "P22 = 0"
}

// ADTC_Pt moves only when a decoded record equals P22: record 8 leaves it at 7, record 9 sets it
// to 9.
TEST(DecodeReadAdtc, AdtcPtFollowsOnlyTheNewestRecord) {
    LiveTables tables;
    tables.ADTC_Pt = 7;
    Report(tables, {9, 9, 0});
    RxRing ring;
    test::PlaceReply(ring, AdtcReply({AdtcGroup(8, 0, 0, 0, 0, 0)}));
    ASSERT_TRUE(DecodeReadAdtc(ring, tables));
    EXPECT_EQ(tables.ADTC_Pt, 7);
    test::PlaceReply(ring, AdtcReply({AdtcGroup(9, 0, 0, 0, 0, 0)}));
    ASSERT_TRUE(DecodeReadAdtc(ring, tables));
    EXPECT_EQ(tables.ADTC_Pt, 9);
}

} // namespace
} // namespace vx30
