#include "views/ItemDecoders.h"

#include "protocol/LiveTables.h"
#include "views/ItemGrid.h"
#include "views/NumberText.h"

#include <string>

namespace vx30 {

namespace {

constexpr int FuelInTankRow = 65;
constexpr int EstimatedRangeRow = 66;
constexpr int HoursSinceServiceRow = 67;

constexpr int FuelLevelByteItem = 7;
constexpr int FuelEconomyWordItem = 13;
constexpr int EngineHoursDWordItem = 3;

constexpr int FuelTankParameter = 2;        // litres
constexpr int StartEngineHourParameter = 4; // 0.05 h per unit

constexpr uint32_t DWordLimit = 0xFAFFFFFF;

enum class ByteRule {
    Scaled,  // v × Scale, integer
    Offset,  // v − Offset, integer
    General, // v × Factor, general
    State,   // text chosen by the two lowest bits; no limit
};

using StateTexts = const char* const[4];

constexpr StateTexts WaterInFuelTexts = {"No", "Yes", "Error", "Not Available"};
constexpr StateTexts LockupTexts = {"Disengaged", "Engaged", "Error", "Not Available"};
constexpr StateTexts LeakageTexts = {"No Leakage", "Leakage Detected", "Error", "Not Available"};

struct ByteItemRule {
    int Row;
    int Limit;
    ByteRule Rule;
    int Whole;     // scale of Scaled, offset of Offset
    double Factor; // factor of General
    const char* const* States;
};

constexpr ByteItemRule ByteItemRules[ByteItemCount] = {
    {63, 250, ByteRule::Scaled, 2, 0, nullptr},      // 0: SPN 16, shown on the row of SPN 1382
    {1, 200, ByteRule::General, 0, 0.4, nullptr},    // 1: SPN 51
    {2, 250, ByteRule::Offset, 40, 0, nullptr},      // 2: SPN 52
    {3, 250, ByteRule::Scaled, 4, 0, nullptr},       // 3: SPN 82
    {5, 250, ByteRule::General, 0, 0.4, nullptr},    // 4: SPN 91
    {6, 250, ByteRule::Scaled, 1, 0, nullptr},       // 5: SPN 92
    {7, 250, ByteRule::Scaled, 4, 0, nullptr},       // 6: SPN 94
    {8, 250, ByteRule::General, 0, 0.4, nullptr},    // 7: SPN 96
    {9, 0, ByteRule::State, 0, 0, WaterInFuelTexts}, // 8: SPN 97
    {10, 250, ByteRule::General, 0, 0.4, nullptr},   // 9: SPN 98
    {11, 250, ByteRule::Scaled, 4, 0, nullptr},      // 10: SPN 100
    {12, 250, ByteRule::Scaled, 2, 0, nullptr},      // 11: SPN 102
    {14, 250, ByteRule::Offset, 40, 0, nullptr},     // 12: SPN 105
    {15, 250, ByteRule::Scaled, 2, 0, nullptr},      // 13: SPN 106
    {16, 250, ByteRule::General, 0, 0.05, nullptr},  // 14: SPN 107
    {17, 250, ByteRule::General, 0, 0.5, nullptr},   // 15: SPN 108
    {18, 250, ByteRule::Scaled, 2, 0, nullptr},      // 16: SPN 109
    {19, 250, ByteRule::Offset, 40, 0, nullptr},     // 17: SPN 110
    {20, 250, ByteRule::General, 0, 0.4, nullptr},   // 18: SPN 111
    {21, 250, ByteRule::Offset, 125, 0, nullptr},    // 19: SPN 114
    {22, 250, ByteRule::Scaled, 1, 0, nullptr},      // 20: SPN 115
    {23, 250, ByteRule::Scaled, 16, 0, nullptr},     // 21: SPN 123
    {24, 250, ByteRule::Scaled, 16, 0, nullptr},     // 22: SPN 127
    {31, 250, ByteRule::Offset, 40, 0, nullptr},     // 23: SPN 172
    {33, 250, ByteRule::Offset, 40, 0, nullptr},     // 24: SPN 174
    {47, 250, ByteRule::Offset, 40, 0, nullptr},     // 25: SPN 441
    {48, 250, ByteRule::Offset, 125, 0, nullptr},    // 26: SPN 512
    {49, 250, ByteRule::Offset, 125, 0, nullptr},    // 27: SPN 513
    {52, 250, ByteRule::Offset, 125, 0, nullptr},    // 28: SPN 523
    {53, 250, ByteRule::Offset, 125, 0, nullptr},    // 29: SPN 524
    {54, 0, ByteRule::State, 0, 0, LockupTexts},     // 30: SPN 573
    {55, 250, ByteRule::General, 0, 0.4, nullptr},   // 31: SPN 975
    {60, 0, ByteRule::State, 0, 0, LeakageTexts},    // 32: SPN 1239
    {61, 0, ByteRule::State, 0, 0, LeakageTexts},    // 33: SPN 1240
    {64, 250, ByteRule::Scaled, 16, 0, nullptr},     // 34: SPN 1387
};

// Shown is value × Scale + Offset, either in the general form or rounded to
// Decimals. Every scale here is exact in binary except 0.05, so the sum adds
// no error beyond the one the product already has.
constexpr int ShowGeneral = -1;

struct WordItemRule {
    int Row;
    int Limit;
    double Scale;
    double Offset;
    int Decimals;
};

constexpr double Per256 = 1.0 / 256;
constexpr double Per512 = 1.0 / 512;

constexpr WordItemRule WordItemRules[WordItemCount] = {
    {4, 64255, Per256, 0, 0},       // 0: SPN 84
    {13, 64255, 4, 0, ShowGeneral}, // 1: SPN 103
    {25, 64256, Per256, 0, 2},      // 2: SPN 157
    {26, 64255, 0.05, 0, 1},        // 3: SPN 158
    {27, 64255, 0.125, 0, 1},       // 4: SPN 161
    {28, 64256, Per256, 0, 2},      // 5: SPN 164
    {29, 64255, 0.05, 0, 1},        // 6: SPN 167
    {30, 64255, 0.05, 0, 1},        // 7: SPN 168
    {32, 64256, 0.03125, -273, 1},  // 8: SPN 173
    {34, 64256, 0.03125, -273, 1},  // 9: SPN 175
    {35, 64256, 0.03125, -273, 1},  // 10: SPN 176
    {36, 64256, 0.03125, -273, 1},  // 11: SPN 177
    {38, 64255, 0.05, 0, 1},        // 12: SPN 183
    {39, 64256, Per512, 0, 2},      // 13: SPN 184
    {40, 64256, Per512, 0, 2},      // 14: SPN 185
    {41, 64255, 0.125, 0, 1},       // 15: SPN 190
    {42, 64255, 0.125, 0, 1},       // 16: SPN 191
    {50, 64255, 0.125, 0, 1},       // 17: SPN 515
    {51, 64255, Per256, 0, 0},      // 18: SPN 517
    {56, 64256, 0.03125, -273, 1},  // 19: SPN 1136
    {57, 64256, 0.03125, -273, 1},  // 20: SPN 1137
    {58, 64256, 0.03125, -273, 1},  // 21: SPN 1138
    {59, 64256, 0.03125, -273, 1},  // 22: SPN 1172
    {62, 64256, Per256, 0, 2},      // 23: SPN 1349
};

struct DWordItemRule {
    int Row;
    double Scale;
    int Decimals;
};

constexpr DWordItemRule DWordItemRules[DWordItemCount] = {
    {37, 0.5, ShowGeneral}, // 0: SPN 182
    {43, 0.125, 1},         // 1: SPN 244
    {44, 0.125, 1},         // 2: SPN 245
    {45, 0.05, 1},          // 3: SPN 247
    {46, 0.5, ShowGeneral}, // 4: SPN 250
};

std::string Shown(double value, int decimals, const std::string& separator) {
    return decimals == ShowGeneral ? GeneralText(value, separator)
                                   : RoundedText(value, decimals, separator);
}

uint32_t ParameterBits(const LiveTables& tables, int id) {
    // Tank size and start hour are unsigned on the wire; the table keeps
    // every parameter as signed 32 bits.
    return static_cast<uint32_t>(tables.ParameterList[id - 1].value);
}

std::string& ValueCell(ItemTextGrid& grid, int row) {
    return grid.Cells[row][ItemValueColumn];
}

} // namespace

void DecodeByteItemsWithTank(const LiveTables& tables, ItemTextGrid& grid, uint32_t tankLitres) {
    const std::string& separator = grid.DecimalSeparator;
    for (int item = 0; item < ByteItemCount; ++item) {
        const ByteItemEntry& entry = tables.J1939ByteItems[item];
        if (!entry.valid) {
            continue;
        }
        const ByteItemRule& rule = ByteItemRules[item];
        const int v = entry.value;
        if (rule.Rule == ByteRule::State) {
            ValueCell(grid, rule.Row) = rule.States[v & 3];
            continue;
        }
        if (v > rule.Limit) {
            continue;
        }
        switch (rule.Rule) {
        case ByteRule::Scaled:
            ValueCell(grid, rule.Row) = IntegerText(v * rule.Whole);
            break;
        case ByteRule::Offset:
            ValueCell(grid, rule.Row) = IntegerText(v - rule.Whole);
            break;
        case ByteRule::General:
            ValueCell(grid, rule.Row) = GeneralText(v * rule.Factor, separator);
            break;
        case ByteRule::State:
            break;
        }
        if (item == FuelLevelByteItem) {
            const double litres = v * 0.004 * tankLitres;
            ValueCell(grid, FuelInTankRow) = GeneralText(litres, separator);
        }
    }
}

void DecodeWordItemsWithTank(const LiveTables& tables, ItemTextGrid& grid, double& EstimatedRange,
                             uint32_t tankLitres) {
    const std::string& separator = grid.DecimalSeparator;
    for (int item = 0; item < WordItemCount; ++item) {
        const WordItemEntry& entry = tables.J1939WordItems[item];
        const WordItemRule& rule = WordItemRules[item];
        if (!entry.valid || entry.value > rule.Limit) {
            continue;
        }
        const double value = entry.value * rule.Scale + rule.Offset;
        if (item == FuelEconomyWordItem) {
            // Recomputed on every economy reading from the last fuel level
            // received; that level's valid flag and limit are deliberately
            // not tested, as the meter's range gauge reads the same value.
            const double litres = static_cast<double>(tankLitres) *
                                  tables.J1939ByteItems[FuelLevelByteItem].value * 0.004;
            EstimatedRange = litres * value;
            ValueCell(grid, EstimatedRangeRow) = RoundedText(EstimatedRange, 0, separator);
        }
        ValueCell(grid, rule.Row) = Shown(value, rule.Decimals, separator);
    }
}

uint32_t ControllerTankLitres(const LiveTables& tables) {
    return ParameterBits(tables, FuelTankParameter);
}

void DecodeByteItems(const LiveTables& tables, ItemTextGrid& grid) {
    DecodeByteItemsWithTank(tables, grid, ParameterBits(tables, FuelTankParameter));
}

void DecodeWordItems(const LiveTables& tables, ItemTextGrid& grid, double& EstimatedRange) {
    DecodeWordItemsWithTank(tables, grid, EstimatedRange, ParameterBits(tables, FuelTankParameter));
}

void DecodeDWordItems(const LiveTables& tables, int32_t ServiceHour, ItemTextGrid& grid) {
    const std::string& separator = grid.DecimalSeparator;
    for (int item = 0; item < DWordItemCount; ++item) {
        const DWordItemEntry& entry = tables.J1939DWordItems[item];
        if (!entry.valid || entry.value > DWordLimit) {
            continue;
        }
        const DWordItemRule& rule = DWordItemRules[item];
        const double value = entry.value * rule.Scale;
        if (item == EngineHoursDWordItem) {
            const double start = ParameterBits(tables, StartEngineHourParameter) * 0.05;
            const double since = value >= start ? RoundToDecimals(value - start, 1) : 0.0;
            if (ServiceHour > 0 && ServiceHour <= since) {
                ValueCell(grid, HoursSinceServiceRow) = "Maintain";
            } else {
                ValueCell(grid, HoursSinceServiceRow) = GeneralText(since, separator);
            }
        }
        ValueCell(grid, rule.Row) = Shown(value, rule.Decimals, separator);
    }
}

} // namespace vx30
