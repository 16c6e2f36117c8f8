/*
 * Tests EngineModel, the simulated engine whose raw values are looked up by SPN and byte width
 * with Find and moved forward in milliseconds with Advance. The tests cover warming up at a steady
 * speed, staying inside the valid raw ranges, freezing and pinning, width-specific lookup, and
 * jitter seeded by the constructor argument. Raw and RunFor are thin helpers over Find and
 * Advance.
 */
#include "sim/EngineModel.h"

#include <gtest/gtest.h>

namespace vx30::sim {
namespace {

// Fails the test and returns 0 when the engine does not hold that SPN in that width.
uint32_t Raw(const EngineModel& engine, uint16_t spn, uint8_t width) {
    uint32_t raw = 0;
    EXPECT_TRUE(engine.Find(spn, width, raw)) << spn;
    return raw;
}

// Steps one second at a time, so an hour is 3600 Advance calls rather than one long step.
void RunFor(EngineModel& engine, int seconds) {
    for (int i = 0; i < seconds; ++i) {
        engine.Advance(1000);
    }
}

TEST(EngineModel, RunsLikeAGeneratorSetWarmingUp) {
    EngineModel engine(7);
    const uint32_t coolantCold = Raw(engine, 110, 1);
    const uint32_t fuelFull = Raw(engine, 96, 1);
    const uint32_t hoursStart = Raw(engine, 247, 4);
    const uint32_t totalKmStart = Raw(engine, 245, 4);
    const uint32_t fuelUsedStart = Raw(engine, 250, 4);
    // A cold engine starts at 20 plus the J1939 temperature offset of 40 in raw units.
    EXPECT_EQ(coolantCold, 20u + 40u);

    for (int minute = 0; minute < 60; ++minute) {
        RunFor(engine, 60);
        // 1500 rpm within a few revolutions, 0.125 rpm a bit.
        const uint32_t rpm = Raw(engine, 190, 2);
        // 1490 to 1510 rpm at 8 raw units per rpm is raw 11920 to 12080, checked after every
        // minute.
        EXPECT_GE(rpm, 1490u * 8u) << minute;
        EXPECT_LE(rpm, 1510u * 8u) << minute;
    }
    const uint32_t coolantWarm = Raw(engine, 110, 1);
    EXPECT_GE(coolantWarm, 83u + 40u);
    EXPECT_LE(coolantWarm, 85u + 40u);
    EXPECT_LT(Raw(engine, 96, 1), fuelFull);
    EXPECT_EQ(Raw(engine, 247, 4) - hoursStart, 20u); // one hour at 0.05 h a unit
    EXPECT_GT(Raw(engine, 245, 4), totalKmStart);
    EXPECT_GT(Raw(engine, 250, 4), fuelUsedStart);
}

TEST(EngineModel, ValuesStayInsideTheirValidRanges) {
    EngineModel engine(3);
    engine.SetTankLitres(2); // empties and refills many times over
    for (int step = 0; step < 600; ++step) {
        engine.Advance(60000);
        for (int32_t i = 0; i < EngineValueCount; ++i) {
            const EngineValue& value = engine.Values()[i];
            // The highest valid J1939 raw value for each width: 250, 64255 and 0xFAFFFFFF for one,
            // two and four bytes.
            const uint32_t top = value.Width == 1 ? 250u : value.Width == 2 ? 64255u : 0xFAFFFFFFu;
            EXPECT_LE(value.Raw, top) << value.Spn;
        }
    }
    EXPECT_GE(Raw(engine, 96, 1), 12u); // never below 5 % for long
}

TEST(EngineModel, FrozenAndPinnedValuesStayPut) {
    EngineModel engine;
    // A pin may hold a raw value above the valid range, here 251. Pinning an SPN the engine lacks
    // returns false.
    ASSERT_TRUE(engine.Pin(110, 251));
    EXPECT_FALSE(engine.Pin(999, 1));
    const uint32_t hours = Raw(engine, 247, 4);
    // While frozen, an hour of Advance leaves the hours counter where it was; unfrozen, the same
    // hour adds 20.
    engine.SetFrozen(true);
    engine.Advance(3600 * 1000);
    EXPECT_EQ(Raw(engine, 247, 4), hours);
    engine.SetFrozen(false);
    engine.Advance(3600 * 1000);
    EXPECT_EQ(Raw(engine, 247, 4), hours + 20);
    EXPECT_EQ(Raw(engine, 110, 1), 251u);
    // Once unpinned, one second is enough for SPN 110 to come back within its valid top of 250.
    engine.Unpin(110);
    engine.Advance(1000);
    EXPECT_LE(Raw(engine, 110, 1), 250u);
}

// An SPN is found only in the width it is held in: 190 only as two bytes, 16 as one byte, and 1382
// not as one byte.
TEST(EngineModel, KnowsEachValueOnlyInItsWidth) {
    EngineModel engine;
    uint32_t raw = 0;
    EXPECT_TRUE(engine.Find(190, 2, raw));
    EXPECT_FALSE(engine.Find(190, 1, raw));
    EXPECT_FALSE(engine.Find(190, 4, raw));
    EXPECT_TRUE(engine.Find(16, 1, raw));
    EXPECT_FALSE(engine.Find(1382, 1, raw));
}

// Equal seeds must give the same rpm at every step. A different seed must differ at least once in
// 50 steps.
TEST(EngineModel, SameSeedSameJitter) {
    EngineModel a(42);
    EngineModel b(42);
    EngineModel c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        a.Advance(100);
        b.Advance(100);
        c.Advance(100);
        EXPECT_EQ(Raw(a, 190, 2), Raw(b, 190, 2));
        differs = differs || Raw(a, 190, 2) != Raw(c, 190, 2);
    }
    EXPECT_TRUE(differs);
}

} // namespace
} // namespace vx30::sim
