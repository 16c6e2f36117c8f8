#pragma once

#include <cstdint>
#include <random>

namespace vx30::sim {

// One J1939 value the controller reads off the engine's bus, raw as J1939
// encodes it, with the width it is sent in (1, 2 or 4 bytes).
struct EngineValue {
    uint16_t Spn = 0;
    uint8_t Width = 0;
    uint32_t Raw = 0;
    bool Pinned = false; // set by hand; the engine's motion leaves it alone
};

constexpr int32_t EngineValueCount = 64;

// A generator set's engine running at 1500 rpm: coolant and oils warm up,
// fuel goes down (and is topped up when nearly empty), hours, distance and
// fuel counters count up, and the busy values jitter a little.
class EngineModel {
public:
    explicit EngineModel(uint32_t seed = 1);

    // Moves the engine on by elapsedMs of running time.
    void Advance(int64_t elapsedMs);

    // The raw value of spn when it is a value of that width; false when the
    // engine has no such value (the controller then reports "not available").
    bool Find(uint16_t spn, uint8_t width, uint32_t& raw) const;

    // Sets and pins a raw value; false for an SPN the engine does not have.
    bool Pin(uint16_t spn, uint32_t raw);
    // Lets the engine move a pinned value again.
    void Unpin(uint16_t spn);

    // Stops or restarts all motion (values stay where they are).
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    bool Frozen() const { return frozen_; }

    // Litres the fuel level refers to; the level falls faster in a small tank.
    void SetTankLitres(double litres) { tankLitres_ = litres > 1.0 ? litres : 1.0; }

    const EngineValue* Values() const { return values_; }

private:
    void Encode();
    void Store(uint16_t spn, double raw);
    double Jitter(double amount);

    EngineValue values_[EngineValueCount];
    std::mt19937 random_;
    bool frozen_ = false;
    double tankLitres_ = 400.0;

    // The engine's physical state.
    double runningSeconds_ = 0.0;
    double rpm_ = 1500.0;
    double loadPercent_ = 45.0;
    double speedKmh_ = 60.0;
    double fuelPercent_ = 85.0;
    double engineHours_ = 1234.5;
    double totalKm_ = 123456.0;
    double tripKm_ = 321.0;
    double tripFuelLitres_ = 12.5;
    double totalFuelLitres_ = 45678.0;
};

} // namespace vx30::sim
