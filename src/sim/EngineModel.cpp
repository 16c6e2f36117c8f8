#include "sim/EngineModel.h"

#include <cmath>

namespace vx30::sim {

namespace {

struct ValueSlot {
    uint16_t spn;
    uint8_t width;
};

// Every value the program asks for, in the widths J1939 gives them.
constexpr ValueSlot Slots[EngineValueCount] = {
    {16, 1},   {51, 1},   {52, 1},   {82, 1},  {91, 1},  {92, 1},  {94, 1},   {96, 1},
    {97, 1},   {98, 1},   {100, 1},  {102, 1}, {105, 1}, {106, 1}, {107, 1},  {108, 1},
    {109, 1},  {110, 1},  {111, 1},  {114, 1}, {115, 1}, {123, 1}, {127, 1},  {172, 1},
    {174, 1},  {441, 1},  {512, 1},  {513, 1}, {523, 1}, {524, 1}, {573, 1},  {975, 1},
    {1239, 1}, {1240, 1}, {1387, 1}, {84, 2},  {103, 2}, {157, 2}, {158, 2},  {161, 2},
    {164, 2},  {167, 2},  {168, 2},  {173, 2}, {175, 2}, {176, 2}, {177, 2},  {183, 2},
    {184, 2},  {185, 2},  {190, 2},  {191, 2}, {515, 2}, {517, 2}, {1136, 2}, {1137, 2},
    {1138, 2}, {1172, 2}, {1349, 2}, {182, 4}, {244, 4}, {245, 4}, {247, 4},  {250, 4},
};

double WarmUp(double from, double to, double seconds, double timeConstant) {
    return to - (to - from) * std::exp(-seconds / timeConstant);
}

// J1939 temperatures of the two-byte kind: 0.03125 degC per bit from -273.
double WordTemperature(double celsius) {
    return (celsius + 273.0) * 32.0;
}

} // namespace

EngineModel::EngineModel(uint32_t seed) : random_(seed) {
    for (int32_t i = 0; i < EngineValueCount; ++i) {
        values_[i].Spn = Slots[i].spn;
        values_[i].Width = Slots[i].width;
    }
    Encode();
}

double EngineModel::Jitter(double amount) {
    std::uniform_real_distribution<double> spread(-amount, amount);
    return spread(random_);
}

void EngineModel::Advance(int64_t elapsedMs) {
    if (frozen_ || elapsedMs <= 0) {
        return;
    }
    const double seconds = static_cast<double>(elapsedMs) / 1000.0;
    runningSeconds_ += seconds;

    // The governor holds 1500 rpm within a few revolutions; load wanders.
    rpm_ += Jitter(2.0);
    rpm_ += (1500.0 - rpm_) * 0.2;
    loadPercent_ += Jitter(1.0);
    loadPercent_ = std::fmin(60.0, std::fmax(30.0, loadPercent_));
    speedKmh_ += Jitter(0.5) + (60.0 - speedKmh_) * 0.1;

    const double fuelRate = 25.0 * loadPercent_ / 45.0; // L/h
    const double litres = fuelRate * seconds / 3600.0;
    fuelPercent_ -= litres / tankLitres_ * 100.0;
    if (fuelPercent_ < 5.0) {
        fuelPercent_ = 95.0; // refuelled
    }
    tripFuelLitres_ += litres;
    totalFuelLitres_ += litres;
    engineHours_ += seconds / 3600.0;
    const double km = speedKmh_ * seconds / 3600.0;
    tripKm_ += km;
    totalKm_ += km;
    Encode();
}

void EngineModel::Store(uint16_t spn, double raw) {
    for (EngineValue& value : values_) {
        if (value.Spn != spn) {
            continue;
        }
        if (value.Pinned) {
            return;
        }
        // Keep within the valid range of the width: above it J1939 means
        // error or not available.
        const double top = value.Width == 1 ? 250.0 : value.Width == 2 ? 64255.0 : 4211081215.0;
        const double rounded = std::floor(raw + 0.5);
        value.Raw = static_cast<uint32_t>(std::fmin(top, std::fmax(0.0, rounded)));
        return;
    }
}

void EngineModel::Encode() {
    const double t = runningSeconds_;
    const double coolant = WarmUp(20.0, 85.0, t, 300.0);
    const double oil = WarmUp(20.0, 95.0, t, 400.0);
    const double exhaust = WarmUp(30.0, 450.0, t, 60.0);
    const double fuelRate = 25.0 * loadPercent_ / 45.0;

    // One-byte values.
    Store(16, 20.0 / 2.0);                                     // fuel filter dP 20 kPa
    Store(51, (30.0 + loadPercent_ * 0.2) / 0.4);              // throttle %
    Store(52, WarmUp(20.0, 50.0, t, 300.0) + 40.0);            // intercooler degC
    Store(82, 600.0 / 4.0);                                    // air start pressure kPa
    Store(91, (25.0 + loadPercent_ * 0.3) / 0.4);              // accelerator pedal %
    Store(92, loadPercent_);                                   // load %
    Store(94, 400.0 / 4.0);                                    // fuel delivery kPa
    Store(96, fuelPercent_ / 0.4);                             // fuel level %
    Store(97, 0);                                              // water in fuel: no
    Store(98, 90.0 / 0.4);                                     // oil level %
    Store(100, (380.0 + (rpm_ - 1500.0) + Jitter(8.0)) / 4.0); // oil pressure kPa
    Store(102, (140.0 + loadPercent_) / 2.0);                  // boost kPa
    Store(105, WarmUp(20.0, 45.0, t, 300.0) + 40.0);           // intake manifold degC
    Store(106, 100.0 / 2.0);                                   // air inlet kPa
    Store(107, 2.0 / 0.05);                                    // air filter dP kPa
    Store(108, 101.0 / 0.5);                                   // barometric kPa
    Store(109, WarmUp(100.0, 120.0, t, 300.0) / 2.0);          // coolant pressure kPa
    Store(110, coolant + 40.0);                                // coolant degC
    Store(111, 95.0 / 0.4);                                    // coolant level %
    Store(114, 5.0 + Jitter(1.0) + 125.0);                     // net battery current A
    Store(115, 28.0 + Jitter(1.0));                            // alternator A
    Store(123, 320.0 / 16.0);                                  // clutch kPa
    Store(127, 160.0 / 16.0);                                  // transmission oil kPa
    Store(172, 25.0 + 40.0);                                   // air inlet degC
    Store(174, WarmUp(20.0, 40.0, t, 600.0) + 40.0);           // fuel degC
    Store(441, 30.0 + 40.0);                                   // auxiliary degC
    Store(512, loadPercent_ - 5.0 + 125.0);                    // demanded torque %
    Store(513, loadPercent_ + 125.0);                          // actual torque %
    Store(523, 125.0);                                         // current gear: neutral
    Store(524, 125.0);                                         // selected gear
    Store(573, 0);                                             // lockup: disengaged
    Store(975, WarmUp(10.0, 50.0, t, 300.0) / 0.4);            // fan %
    Store(1239, 0);                                            // no leakage
    Store(1240, 0);
    Store(1387, 400.0 / 16.0); // auxiliary pressure kPa

    // Two-byte values.
    Store(84, speedKmh_ * 256.0);                       // km/h
    Store(103, (60000.0 + loadPercent_ * 100.0) / 4.0); // turbo rpm
    Store(157, 120.0 * 256.0);                          // rail MPa
    Store(158, (27.6 + Jitter(0.05)) / 0.05);           // keyswitch V
    Store(161, rpm_ / 0.125);                           // input shaft rpm
    Store(164, 20.0 * 256.0);                           // injection control MPa
    Store(167, (28.0 + Jitter(0.05)) / 0.05);           // charging V
    Store(168, (27.4 + Jitter(0.05)) / 0.05);           // battery V
    Store(173, WordTemperature(exhaust + Jitter(2.0)));
    Store(175, WordTemperature(oil));
    Store(176, WordTemperature(WarmUp(20.0, 100.0, t, 400.0)));
    Store(177, WordTemperature(WarmUp(20.0, 70.0, t, 500.0)));
    Store(183, fuelRate / 0.05);              // L/h
    Store(184, speedKmh_ / fuelRate * 512.0); // km/L now
    Store(185, 2.3 * 512.0);                  // km/L average
    Store(190, rpm_ / 0.125);                 // engine speed
    Store(191, rpm_ / 0.125);
    Store(515, 1500.0 / 0.125); // desired speed
    Store(517, speedKmh_ * 256.0);
    Store(1136, WordTemperature(WarmUp(20.0, 55.0, t, 300.0)));
    Store(1137, WordTemperature(exhaust - 10.0));
    Store(1138, WordTemperature(exhaust - 5.0));
    Store(1172, WordTemperature(30.0));
    Store(1349, 118.0 * 256.0);

    // Four-byte counters.
    Store(182, tripFuelLitres_ / 0.5);
    Store(244, tripKm_ / 0.125);
    Store(245, totalKm_ / 0.125);
    Store(247, engineHours_ / 0.05);
    Store(250, totalFuelLitres_ / 0.5);
}

bool EngineModel::Find(uint16_t spn, uint8_t width, uint32_t& raw) const {
    for (const EngineValue& value : values_) {
        if (value.Spn == spn && value.Width == width) {
            raw = value.Raw;
            return true;
        }
    }
    return false;
}

bool EngineModel::Pin(uint16_t spn, uint32_t raw) {
    for (EngineValue& value : values_) {
        if (value.Spn == spn) {
            value.Raw = raw;
            value.Pinned = true;
            return true;
        }
    }
    return false;
}

void EngineModel::Unpin(uint16_t spn) {
    for (EngineValue& value : values_) {
        if (value.Spn == spn) {
            value.Pinned = false;
        }
    }
}

} // namespace vx30::sim
