#include "views/ItemDecoders.h"
#include "protocol/LiveTables.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vx30 {
namespace {

constexpr const char* Untouched = "untouched";

// Live tables and a grid whose value cells all hold a marker, so a test sees
// exactly which cells a decoder wrote.
class ItemDecoders : public ::testing::Test {
protected:
    void SetUp() override {
        for (int row = 1; row < ItemGridRows; ++row) {
            grid.Cells[row][ItemValueColumn] = Untouched;
        }
    }

    std::string Value(int row) const { return grid.Cells[row][ItemValueColumn]; }

    void SetByte(int item, uint8_t raw, bool valid = true) {
        tables.J1939ByteItems[item] = {static_cast<uint8_t>(valid), raw};
    }
    void SetWord(int item, uint16_t raw, bool valid = true) {
        tables.J1939WordItems[item] = {static_cast<uint8_t>(valid), raw};
    }
    void SetDWord(int item, uint32_t raw, bool valid = true) {
        tables.J1939DWordItems[item] = {static_cast<uint8_t>(valid), raw};
    }
    void SetParameter(int id, int32_t value) { tables.ParameterList[id - 1].value = value; }

    int CountWritten() const {
        int written = 0;
        for (int row = 1; row < ItemGridRows; ++row) {
            written += grid.Cells[row][ItemValueColumn] != Untouched;
        }
        return written;
    }

    LiveTables tables;
    ItemTextGrid grid;
    double estimatedRange = -1.0;
};

struct ItemCase {
    int item;
    uint32_t raw;
    int row;
    const char* text; // Untouched: the value is skipped
};

TEST_F(ItemDecoders, ByteItemsEachToItsRowAndScale) {
    const ItemCase cases[] = {
        {0, 250, 63, "500"},
        {0, 251, 63, Untouched},
        {1, 200, 1, "80"},
        {1, 201, 1, Untouched},
        {2, 40, 2, "0"},
        {3, 25, 3, "100"},
        {4, 1, 5, "0.4"},
        {5, 100, 6, "100"},
        {6, 250, 7, "1000"},
        {7, 125, 8, "50"},
        {8, 253, 9, "Yes"},
        {8, 0, 9, "No"},
        {8, 2, 9, "Error"},
        {8, 255, 9, "Not Available"},
        {9, 3, 10, "1.2"},
        {10, 75, 11, "300"},
        {11, 7, 12, "14"},
        {12, 0, 14, "-40"},
        {13, 50, 15, "100"},
        {14, 3, 16, "0.15"},
        {15, 201, 17, "100.5"},
        {16, 11, 18, "22"},
        {17, 0, 19, "-40"},
        {17, 250, 19, "210"},
        {17, 251, 19, Untouched},
        {18, 250, 20, "100"},
        {19, 0, 21, "-125"},
        {20, 7, 22, "7"},
        {21, 250, 23, "4000"},
        {22, 2, 24, "32"},
        {23, 65, 31, "25"},
        {24, 41, 33, "1"},
        {25, 39, 47, "-1"},
        {26, 250, 48, "125"},
        {27, 125, 49, "0"},
        {28, 128, 52, "3"},
        {29, 124, 53, "-1"},
        {29, 255, 53, Untouched},
        {30, 1, 54, "Engaged"},
        {30, 0, 54, "Disengaged"},
        {32, 1, 60, "Leakage Detected"},
        {32, 0, 60, "No Leakage"},
        {33, 2, 61, "Error"},
        {33, 7, 61, "Not Available"},
        {31, 5, 55, "2"},
        {34, 1, 64, "16"},
    };
    for (const ItemCase& c : cases) {
        SetUp();
        tables = LiveTables{};
        SetByte(c.item, static_cast<uint8_t>(c.raw));
        DecodeByteItems(tables, grid);
        EXPECT_EQ(Value(c.row), c.text) << "byte item " << c.item << " raw " << c.raw;
        const bool fuelLevel = c.item == 7 && c.text != std::string(Untouched);
        EXPECT_EQ(CountWritten(), (c.text == std::string(Untouched) ? 0 : 1) + fuelLevel)
            << "byte item " << c.item << " wrote other rows";
    }
}

TEST_F(ItemDecoders, InvalidAndCollectingEntriesLeaveTheGridAlone) {
    for (int item = 0; item <= ByteItemCount; ++item) {
        SetByte(item, 1, item == ByteItemCount);
    }
    for (int item = 0; item <= WordItemCount; ++item) {
        SetWord(item, 1, item == WordItemCount);
    }
    for (int item = 0; item <= DWordItemCount; ++item) {
        SetDWord(item, 1, item == DWordItemCount);
    }
    DecodeByteItems(tables, grid);
    DecodeWordItems(tables, grid, estimatedRange);
    DecodeDWordItems(tables, 0, grid);
    EXPECT_EQ(CountWritten(), 0);
    EXPECT_EQ(estimatedRange, -1.0);
}

TEST_F(ItemDecoders, FuelInTheTankFollowsTheFuelLevel) {
    SetParameter(2, 100);
    SetByte(7, 125);
    DecodeByteItems(tables, grid);
    EXPECT_EQ(Value(8), "50");
    EXPECT_EQ(Value(65), "50");

    SetParameter(2, 0);
    DecodeByteItems(tables, grid);
    EXPECT_EQ(Value(65), "0");

    // Above its limit the level is skipped, and with it the tank row.
    SetParameter(2, 100);
    SetByte(7, 251);
    DecodeByteItems(tables, grid);
    EXPECT_EQ(Value(8), "50");
    EXPECT_EQ(Value(65), "0");

    // The tank size is unsigned on the wire.
    SetParameter(2, -1); // 4294967295 litres
    SetByte(7, 250);
    DecodeByteItems(tables, grid);
    EXPECT_EQ(Value(65), "4294967295");
}

TEST_F(ItemDecoders, WordItemsEachToItsRowAndRounding) {
    const ItemCase cases[] = {
        {0, 128, 4, "0"},           {0, 384, 4, "2"},          {0, 640, 4, "2"},
        {0, 64255, 4, "251"},       {0, 64256, 4, Untouched},  {1, 1000, 13, "4000"},
        {1, 64255, 13, "257020"},   {1, 64256, 13, Untouched}, {2, 32, 25, "0.12"},
        {2, 96, 25, "0.38"},        {2, 64256, 25, "251"},     {2, 64257, 25, Untouched},
        {3, 280, 26, "14"},         {3, 250, 26, "12.5"},      {3, 64256, 26, Untouched},
        {4, 8000, 27, "1000"},      {5, 512, 28, "2"},         {5, 64256, 28, "251"},
        {6, 270, 29, "13.5"},       {7, 276, 30, "13.8"},      {8, 64256, 32, "1735"},
        {8, 64257, 32, Untouched},  {8, 8734, 32, "-0.1"},     {9, 12000, 34, "102"},
        {10, 8736, 35, "0"},        {11, 8740, 36, "0.1"},     {12, 100, 38, "5"},
        {14, 1280, 40, "2.5"},      {15, 8000, 41, "1000"},    {15, 2, 41, "0.2"},
        {15, 6, 41, "0.8"},         {15, 10, 41, "1.2"},       {15, 64255, 41, "8031.9"},
        {15, 64256, 41, Untouched}, {16, 12, 42, "1.5"},       {17, 20, 50, "2.5"},
        {18, 640, 51, "2"},         {19, 9000, 56, "8.2"},     {20, 9008, 57, "8.5"},
        {21, 0, 58, "-273"},        {22, 64256, 59, "1735"},   {23, 96, 62, "0.38"},
    };
    for (const ItemCase& c : cases) {
        SetUp();
        tables = LiveTables{};
        SetWord(c.item, static_cast<uint16_t>(c.raw));
        DecodeWordItems(tables, grid, estimatedRange);
        EXPECT_EQ(Value(c.row), c.text) << "word item " << c.item << " raw " << c.raw;
        EXPECT_EQ(CountWritten(), c.text == std::string(Untouched) ? 0 : 1)
            << "word item " << c.item << " wrote other rows";
    }
}

TEST_F(ItemDecoders, EstimatedRangeFromTankLevelAndEconomy) {
    SetParameter(2, 100);
    SetByte(7, 125);
    SetWord(13, 1024);
    DecodeByteItems(tables, grid);
    DecodeWordItems(tables, grid, estimatedRange);
    EXPECT_EQ(Value(8), "50");
    EXPECT_EQ(Value(65), "50");
    EXPECT_EQ(Value(66), "100");
    EXPECT_EQ(Value(39), "2");
    EXPECT_EQ(estimatedRange, 100.0);
}

TEST_F(ItemDecoders, EstimatedRangeTakesTheLastFuelLevelUnchecked) {
    SetParameter(2, 100);
    SetByte(7, 255, false); // not valid and above the level's limit
    SetWord(13, 1024);
    DecodeWordItems(tables, grid, estimatedRange);
    EXPECT_DOUBLE_EQ(estimatedRange, 204.0);
    EXPECT_EQ(Value(66), "204");

    // Economy above its limit: neither the range nor its row move.
    SetWord(13, 64257);
    SetByte(7, 10, true);
    DecodeWordItems(tables, grid, estimatedRange);
    EXPECT_DOUBLE_EQ(estimatedRange, 204.0);
    EXPECT_EQ(Value(66), "204");
    EXPECT_EQ(Value(39), "2");
}

TEST_F(ItemDecoders, EstimatedRangeRoundsToWholeKilometresHalfEven) {
    SetParameter(2, 1);
    SetByte(7, 250);   // 1 litre
    SetWord(13, 1280); // 2.5 km/L
    DecodeWordItems(tables, grid, estimatedRange);
    EXPECT_EQ(estimatedRange, 2.5);
    EXPECT_EQ(Value(66), "2");
    EXPECT_EQ(Value(39), "2.5");
}

TEST_F(ItemDecoders, DWordItemsEachToItsRow) {
    const ItemCase cases[] = {
        {0, 3, 37, "1.5"},
        {1, 10, 43, "1.2"},
        {1, 0xFAFFFFFF, 43, "526385151.9"},
        {1, 0xFB000000, 43, Untouched},
        {2, 8000, 44, "1000"},
        {4, 0xFAFFFFFF, 46, "2105540607.5"},
        {4, 0xFFFFFFFF, 46, Untouched},
    };
    for (const ItemCase& c : cases) {
        SetUp();
        tables = LiveTables{};
        SetDWord(c.item, c.raw);
        DecodeDWordItems(tables, 0, grid);
        EXPECT_EQ(Value(c.row), c.text) << "double-word item " << c.item << " raw " << c.raw;
        EXPECT_EQ(CountWritten(), c.text == std::string(Untouched) ? 0 : 1);
    }
}

TEST_F(ItemDecoders, HoursSinceServiceAndMaintain) {
    struct Case {
        int32_t startRaw;
        int32_t serviceHour;
        const char* sinceText;
    } cases[] = {
        {10000, 0, "500"},   {10000, 250, "Maintain"}, {10000, 500, "Maintain"},
        {10000, 501, "500"}, {10000, -1, "500"},       {30000, 0, "0"},
        {30000, 250, "0"},   {20000, 0, "0"},          {20000, 1, "0"},
        {-1, 0, "0"}, // start 4294967295 × 0.05 h: far beyond the hours
        {10002, 0, "499.9"},
    };
    for (const Case& c : cases) {
        SetUp();
        tables = LiveTables{};
        SetDWord(3, 20000);
        SetParameter(4, c.startRaw);
        DecodeDWordItems(tables, c.serviceHour, grid);
        EXPECT_EQ(Value(45), "1000");
        EXPECT_EQ(Value(67), c.sinceText) << "start " << c.startRaw << " service " << c.serviceHour;
    }
}

TEST_F(ItemDecoders, EngineHoursAboveTheLimitLeaveBothRows) {
    SetDWord(3, 0xFB000000);
    SetParameter(4, 0);
    DecodeDWordItems(tables, 250, grid);
    EXPECT_EQ(Value(45), Untouched);
    EXPECT_EQ(Value(67), Untouched);
}

TEST_F(ItemDecoders, NumbersUseTheGridsSeparator) {
    grid.DecimalSeparator = ",";
    SetByte(1, 1);
    SetWord(15, 2);
    SetDWord(0, 3);
    DecodeByteItems(tables, grid);
    DecodeWordItems(tables, grid, estimatedRange);
    DecodeDWordItems(tables, 0, grid);
    EXPECT_EQ(Value(1), "0,4");
    EXPECT_EQ(Value(41), "0,2");
    EXPECT_EQ(Value(37), "1,5");
}

} // namespace
} // namespace vx30
