#include "render/SampleDay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx30 {

namespace {

constexpr int32_t At(int hour, int minute, int second = 0) {
    return hour * 3600 + minute * 60 + second;
}

bool Inside(const std::vector<SampleSpan>& spans, int32_t second) {
    return std::any_of(spans.begin(), spans.end(), [second](const SampleSpan& span) {
        return second >= span.First && second < span.End;
    });
}

// Small, fast and the same on every platform, unlike the standard
// distributions.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1].
    double Uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }
    // Roughly normal, standard deviation about 1, never beyond 3.
    double Bell() { return Uniform() + Uniform() + Uniform(); }
    bool OneIn(uint32_t n) { return (Uniform() + 1.0) * 0.5 * n < 1.0; }

private:
    uint32_t state_;
};

// Outside temperature over the day: 21 C before dawn, 31 C mid-afternoon.
double Ambient(int32_t second) {
    const double pi = std::acos(-1.0);
    return 26.0 + 5.0 * std::sin(2.0 * pi * (second / 86400.0 - 0.375));
}

double Approach(double value, double target, double timeConstantSeconds) {
    return value + (target - value) / timeConstantSeconds;
}

template <class T> T Raw(double value, T limit) {
    const double rounded = std::nearbyint(value);
    return static_cast<T>(std::clamp(rounded, 0.0, static_cast<double>(limit)));
}

constexpr double GovernedSpeed = 1500.0; // rpm of a 50 Hz set
constexpr double CrankingSeconds = 3.0;
constexpr double NoLoadWarmUpSeconds = 300.0;

// The engine between two seconds: what the controller would report.
struct EngineState {
    double Speed = 0.0;   // rpm
    double Load = 0.0;    // 0..1 of rated power
    double Coolant = 0.0; // C
    double IntakeTemperature = 0.0;
    double SpeedDip = 0.0; // rpm below the governed speed after a load step
    int32_t RunStart = -1;
    int32_t NextLoadChange = 0;
};

void StepEngine(EngineState& engine, int32_t second, bool running, Noise& noise) {
    const double ambient = Ambient(second);
    if (running && engine.RunStart < 0) {
        engine.RunStart = second;
        engine.Load = 0.0;
        engine.NextLoadChange = second + static_cast<int32_t>(NoLoadWarmUpSeconds);
    }
    if (!running) {
        engine.RunStart = -1;
        engine.Load = 0.0;
        engine.SpeedDip = 0.0;
        // Coasts down in a few seconds.
        engine.Speed = engine.Speed > 30.0 ? engine.Speed * 0.6 : 0.0;
        engine.Coolant = Approach(engine.Coolant, ambient, 2700.0);
        engine.IntakeTemperature = Approach(engine.IntakeTemperature, ambient, 600.0);
        return;
    }

    const double phase = second - engine.RunStart;
    if (second >= engine.NextLoadChange) {
        const double previous = engine.Load;
        engine.Load = 0.25 + 0.325 * (noise.Uniform() + 1.0);
        engine.SpeedDip += 90.0 * (engine.Load - previous);
        engine.NextLoadChange =
            second + 360 + static_cast<int32_t>(360.0 * (noise.Uniform() + 1.0));
    }
    engine.SpeedDip *= 0.7;
    if (phase < CrankingSeconds) {
        engine.Speed = 160.0 + 25.0 * noise.Uniform();
    } else if (engine.Speed < GovernedSpeed - 15.0 && phase < 30.0) {
        // Runs up to speed with a small overshoot.
        engine.Speed = std::max(engine.Speed, 600.0) + (GovernedSpeed + 40.0 - engine.Speed) * 0.45;
    } else {
        engine.Speed = GovernedSpeed - engine.SpeedDip + 3.0 * noise.Bell();
    }
    engine.Coolant = Approach(engine.Coolant, 79.0 + 9.0 * engine.Load, 520.0);
    engine.IntakeTemperature =
        Approach(engine.IntakeTemperature, ambient + 12.0 + 30.0 * engine.Load, 150.0);
}

void StoreSample(CurveRecord& record, int32_t second, const EngineState& engine, bool running,
                 Noise& noise) {
    const double turning = std::min(engine.Speed / GovernedSpeed, 1.1);
    const bool cranking =
        running && engine.RunStart >= 0 && second - engine.RunStart < CrankingSeconds;
    const bool charging = running && !cranking && engine.Speed > 1000.0;

    // Cold oil is thicker, so the pressure falls as the engine warms.
    const double coldness = std::clamp((90.0 - engine.Coolant) / 60.0, 0.0, 1.0);
    const double oil =
        turning * (300.0 + 150.0 * coldness + 40.0 * engine.Load + 5.0 * noise.Bell());
    const double boost =
        running ? turning * (12.0 + 190.0 * engine.Load) + 2.0 * noise.Bell() : 0.0;
    const double keyswitch = cranking   ? 19.4 + 0.4 * noise.Uniform()
                             : charging ? 27.9 + 0.04 * noise.Bell()
                                        : 25.3 + 0.03 * noise.Bell();
    const double battery = keyswitch - 0.25 + 0.03 * noise.Uniform();
    const double fuel = running ? (cranking ? 3.0 : turning * (7.0 + 96.0 * engine.Load)) *
                                      (1.0 + 0.01 * noise.Bell())
                                : 0.0;

    record.Presence[second] = 1;
    record.ByteChannel[0][second] =
        Raw<uint8_t>(engine.Coolant + 0.3 * noise.Uniform() + 40.0, 250);
    record.ByteChannel[1][second] = Raw<uint8_t>(oil / 4.0, 250);
    record.ByteChannel[2][second] = Raw<uint8_t>(boost / 2.0, 250);
    record.ByteChannel[3][second] = Raw<uint8_t>(engine.IntakeTemperature + 40.0, 250);
    SetWordChannelValue(record, 0, second, Raw<uint16_t>(engine.Speed / 0.125, 64255));
    SetWordChannelValue(record, 1, second, Raw<uint16_t>(keyswitch / 0.05, 64255));
    SetWordChannelValue(record, 2, second, Raw<uint16_t>(battery / 0.05, 64255));
    SetWordChannelValue(record, 3, second, Raw<uint16_t>(fuel / 0.05, 64255));
}

} // namespace

const std::vector<SampleSpan>& SampleDaySessions() {
    static const std::vector<SampleSpan> spans = {
        {At(7, 50), At(12, 20)}, {At(13, 5), At(17, 45)}, {At(19, 0), At(19, 30)}};
    return spans;
}

const std::vector<SampleSpan>& SampleDayEngineRuns() {
    static const std::vector<SampleSpan> spans = {
        {At(8, 0), At(11, 40)}, {At(13, 10), At(15, 2)}, {At(15, 6), At(17, 20)}};
    return spans;
}

const std::vector<SampleSpan>& SampleDayDropOuts() {
    static const std::vector<SampleSpan> spans = {{At(9, 47, 10), At(9, 47, 35)},
                                                  {At(14, 21, 40), At(14, 22, 20)}};
    return spans;
}

void MakeSampleDay(CurveRecord& record, uint32_t seed) {
    std::memset(&record, 0, sizeof record);
    Noise noise(seed);
    EngineState engine;
    engine.Coolant = Ambient(0);
    engine.IntakeTemperature = Ambient(0);
    for (int32_t second = 0; second < SecondsPerDay; ++second) {
        const bool running = Inside(SampleDayEngineRuns(), second);
        StepEngine(engine, second, running, noise);
        const bool linked = Inside(SampleDaySessions(), second) &&
                            !Inside(SampleDayDropOuts(), second) && !noise.OneIn(400);
        if (linked || second == SampleDayLoneSecond) {
            StoreSample(record, second, engine, running, noise);
        }
    }
}

} // namespace vx30
