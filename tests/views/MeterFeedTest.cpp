#include "views/MeterFeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace vx30 {
namespace {

// What each gauge shows while every table entry is 0: the temperatures sit
// 40 below zero, everything else at 0.
constexpr float ZeroTableValues[MeterGaugeCount] = {0, -40, 0, 0, 0, 0, -40, 0,
                                                    0, 0,   0, 0, 0, 0, 0,   0};

struct FeedCase {
    const char* Item;
    std::function<void(LiveTables&)> Set; // one raw entry, its valid flag left clear
    int Gauge;
    float Value;
};

// Each case sets one entry of otherwise zeroed tables, so a gauge reading
// the wrong entry, or an entry feeding the wrong gauge, shows up.
TEST(MeterFeed, EachGaugeReadsItsOwnEntryWithItsScaling) {
    const FeedCase cases[] = {
        {"engine speed 36000", [](LiveTables& t) { t.J1939WordItems[15].value = 36000; }, 1, 4500},
        {"engine speed 12000", [](LiveTables& t) { t.J1939WordItems[15].value = 12000; }, 1, 1500},
        {"coolant 125", [](LiveTables& t) { t.J1939ByteItems[17].value = 125; }, 2, 85},
        {"keyswitch 552", [](LiveTables& t) { t.J1939WordItems[3].value = 552; }, 3, 27.6f},
        {"battery 556", [](LiveTables& t) { t.J1939WordItems[7].value = 556; }, 4, 27.8f},
        {"boost 60", [](LiveTables& t) { t.J1939ByteItems[11].value = 60; }, 5, 120},
        {"oil 100", [](LiveTables& t) { t.J1939ByteItems[10].value = 100; }, 6, 400},
        {"intake 85", [](LiveTables& t) { t.J1939ByteItems[12].value = 85; }, 7, 45},
        {"load 45", [](LiveTables& t) { t.J1939ByteItems[5].value = 45; }, 8, 45},
        {"pedal 88", [](LiveTables& t) { t.J1939ByteItems[4].value = 88; }, 9, 35.2f},
        {"fuel rate 300", [](LiveTables& t) { t.J1939WordItems[12].value = 300; }, 10, 15},
        {"hours 12345", [](LiveTables& t) { t.J1939DWordItems[3].value = 12345; }, 11, 617.25f},
        {"speed 25600", [](LiveTables& t) { t.J1939WordItems[0].value = 25600; }, 12, 100},
        {"trip 1001", [](LiveTables& t) { t.J1939DWordItems[1].value = 1001; }, 13, 125.125f},
        {"total 1234567", [](LiveTables& t) { t.J1939DWordItems[2].value = 1234567; }, 14,
         154320.875f},
        {"fuel level 125", [](LiveTables& t) { t.J1939ByteItems[7].value = 125; }, 15, 50},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.Item);
        LiveTables tables;
        c.Set(tables);
        float values[MeterGaugeCount];
        MeterGaugeValues(tables, 0.0, values);
        for (int n = 1; n <= MeterGaugeCount; ++n) {
            const float expected = n == c.Gauge ? c.Value : ZeroTableValues[n - 1];
            EXPECT_FLOAT_EQ(values[n - 1], expected) << "gauge " << n;
        }
    }
}

TEST(MeterFeed, NotAvailablePatternsAreShownLikeAnyValue) {
    LiveTables tables;
    tables.J1939ByteItems[17].value = 255;         // coolant
    tables.J1939ByteItems[7].value = 254;          // fuel level, error pattern
    tables.J1939WordItems[15].value = 0xFFFF;      // engine speed
    tables.J1939WordItems[0].value = 0xFFFF;       // vehicle speed
    tables.J1939DWordItems[3].value = 0xFFFFFFFFu; // engine hours
    float values[MeterGaugeCount];
    MeterGaugeValues(tables, 0.0, values);
    EXPECT_FLOAT_EQ(values[1], 215);
    EXPECT_FLOAT_EQ(values[14], 101.6f);
    EXPECT_FLOAT_EQ(values[0], 8191.875f);
    EXPECT_FLOAT_EQ(values[11], 255.99609375f);
    EXPECT_FLOAT_EQ(values[10], 214748364.75f);
}

TEST(MeterFeed, EstimatedRangeAsStored) {
    LiveTables tables;
    float values[MeterGaugeCount];
    MeterGaugeValues(tables, 362.76, values);
    EXPECT_EQ(values[15], 362.76f);
    MeterGaugeValues(tables, -12.5, values);
    EXPECT_EQ(values[15], -12.5f);
    // Beyond what a float holds: an infinity, never undefined behaviour.
    MeterGaugeValues(tables, 1e300, values);
    EXPECT_TRUE(std::isinf(values[15]) && values[15] > 0);
    MeterGaugeValues(tables, -1e300, values);
    EXPECT_TRUE(std::isinf(values[15]) && values[15] < 0);
}

TEST(MeterFeed, ToolTipsAreTheNamesOfTheGaugesItemRows) {
    ItemTextGrid names;
    for (int row = 1; row < ItemGridRows; ++row) {
        names.Cells[row][0] = "row " + std::to_string(row);
    }
    // Gauge n shows the item of this item list row.
    const int rows[MeterGaugeCount] = {41, 19, 26, 30, 12, 11, 14, 6, 5, 38, 45, 4, 43, 44, 8, 66};
    for (int n = 1; n <= MeterGaugeCount; ++n) {
        EXPECT_EQ(MeterGaugeHint(names, n), "row " + std::to_string(rows[n - 1])) << n;
    }
    EXPECT_EQ(MeterGaugeHint(names, 0), "");
    EXPECT_EQ(MeterGaugeHint(names, 17), "");
    EXPECT_EQ(MeterGaugeHint(ItemTextGrid{}, 1), ""); // no language file: empty tips
}

} // namespace
} // namespace vx30
