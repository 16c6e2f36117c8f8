#include "views/MeterFeed.h"

#include "views/ItemGrid.h"

#include <limits>

namespace vx30 {

namespace {

// Positions in the live tables' SPN lists of the items the page shows.
namespace Byte {
constexpr int AcceleratorPedal = 4;    // SPN 91
constexpr int EngineLoad = 5;          // SPN 92
constexpr int FuelLevel = 7;           // SPN 96
constexpr int OilPressure = 10;        // SPN 100
constexpr int BoostPressure = 11;      // SPN 102
constexpr int IntakeTemperature = 12;  // SPN 105
constexpr int CoolantTemperature = 17; // SPN 110
} // namespace Byte

namespace Word {
constexpr int VehicleSpeed = 0;       // SPN 84
constexpr int KeyswitchPotential = 3; // SPN 158
constexpr int BatteryPotential = 7;   // SPN 168
constexpr int FuelRate = 12;          // SPN 183
constexpr int EngineSpeed = 15;       // SPN 190
} // namespace Word

namespace DWord {
constexpr int TripDistance = 1;  // SPN 244
constexpr int TotalDistance = 2; // SPN 245
constexpr int EngineHours = 3;   // SPN 247
} // namespace DWord

// The hardware's rounding to float, without the undefined behaviour of a
// finite double beyond the float range (EstimatedRange is computed from
// controller data): such a value becomes an infinity, as IEEE says.
float ToFloat(double value) {
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

} // namespace

void MeterGaugeValues(const LiveTables& tables, double EstimatedRange,
                      float (&values)[MeterGaugeCount]) {
    auto byte = [&](int entry) -> double { return tables.J1939ByteItems[entry].value; };
    auto word = [&](int entry) -> double { return tables.J1939WordItems[entry].value; };
    auto dword = [&](int entry) -> double { return tables.J1939DWordItems[entry].value; };

    const double scaled[MeterGaugeCount] = {
        word(Word::EngineSpeed) * 0.125,       // Gauge01 rpm
        byte(Byte::CoolantTemperature) - 40,   // Gauge02 degrees C
        word(Word::KeyswitchPotential) * 0.05, // Gauge03 V
        word(Word::BatteryPotential) * 0.05,   // Gauge04 V
        byte(Byte::BoostPressure) * 2,         // Gauge05 kPa
        byte(Byte::OilPressure) * 4,           // Gauge06 kPa
        byte(Byte::IntakeTemperature) - 40,    // Gauge07 degrees C
        byte(Byte::EngineLoad),                // Gauge08 %
        byte(Byte::AcceleratorPedal) * 0.4,    // Gauge09 %
        word(Word::FuelRate) * 0.05,           // Gauge10 L/h
        dword(DWord::EngineHours) * 0.05,      // Gauge11 h
        word(Word::VehicleSpeed) * 0.00390625, // Gauge12 km/h
        dword(DWord::TripDistance) * 0.125,    // Gauge13 km
        dword(DWord::TotalDistance) * 0.125,   // Gauge14 km
        byte(Byte::FuelLevel) * 0.4,           // Gauge15 %
        EstimatedRange,                        // Gauge16 km
    };
    for (int i = 0; i < MeterGaugeCount; ++i) {
        values[i] = ToFloat(scaled[i]);
    }
}

std::string MeterGaugeHint(const ItemTextGrid& itemTexts, int gaugeNumber) {
    if (gaugeNumber < 1 || gaugeNumber > MeterGaugeCount) {
        return {};
    }
    return itemTexts.Cells[MeterGaugeHintRows[gaugeNumber - 1]][ItemNameColumn];
}

} // namespace vx30
