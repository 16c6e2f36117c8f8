#pragma once

#include <cstdint>

namespace vx30 {

constexpr int RandomMaximum = 32767;

// The program's pseudo-random numbers, 0..RandomMaximum per draw. Passed in
// wherever a draw is made, so tests can fix the sequence.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Rand() = 0;
};

// The classic linear congruential generator of the C standard's example.
// The program keeps one instance, seeded from the clock at start: the echo
// bytes of the link and the demo's trouble codes draw from the same sequence.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed) {}
    int Rand() override {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ / 65536u) % 32768u);
    }

private:
    uint32_t state_;
};

} // namespace vx30
