#include "history/CurveItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace vx30 {
namespace {

class CurveItemValueTest : public ::testing::Test {
protected:
    void Store(int32_t slot, const uint8_t bytes[4], const uint16_t words[4]) {
        record->Presence[slot] = 1;
        for (int c = 0; c < 4; ++c) {
            record->ByteChannel[c][slot] = bytes[c];
            SetWordChannelValue(*record, c, slot, words[c]);
        }
    }

    std::unique_ptr<CurveRecord> record = std::make_unique<CurveRecord>();
};

// Channels: bytes coolant, oil pressure, intake pressure, intake temperature;
// words engine speed, keyswitch battery, battery, fuel rate.
TEST_F(CurveItemValueTest, EngineeringValuesPerItem) {
    const uint8_t bytes[4] = {150, 100, 120, 65};
    const uint16_t words[4] = {12000, 480, 283, 700};
    Store(500, bytes, words);
    const struct {
        int item;
        double value;
    } cases[] = {
        {1, 1500.0}, // rpm
        {2, 110.0},  // coolant
        {3, 24.0},   // keyswitch battery
        {4, 14.15},  // battery
        {5, 240.0},  // intake pressure
        {6, 400.0},  // oil pressure
        {7, 25.0},   // intake temperature
        {8, 35.0},   // fuel rate
    };
    for (const auto& c : cases) {
        const std::optional<double> v = CurveItemValue(c.item, *record, 500);
        ASSERT_TRUE(v.has_value()) << c.item;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.item;
    }
}

TEST_F(CurveItemValueTest, ErrorAndNotAvailableCodesHaveNoValue) {
    const struct {
        int item;
        uint8_t byteRaw;
        uint16_t wordRaw;
        bool hasValue;
    } cases[] = {
        {2, 250, 0, true},    {2, 251, 0, false},   {2, 254, 0, false},  {2, 255, 0, false},
        {6, 250, 0, true},    {6, 255, 0, false},   {1, 0, 64255, true}, {1, 0, 64256, false},
        {1, 0, 65024, false}, {1, 0, 65535, false}, {8, 0, 64255, true}, {8, 0, 65535, false},
    };
    for (const auto& c : cases) {
        const uint8_t bytes[4] = {c.byteRaw, c.byteRaw, c.byteRaw, c.byteRaw};
        const uint16_t words[4] = {c.wordRaw, c.wordRaw, c.wordRaw, c.wordRaw};
        Store(7, bytes, words);
        EXPECT_EQ(CurveItemValue(c.item, *record, 7).has_value(), c.hasValue)
            << "item " << c.item << " raw " << int(c.byteRaw) << "/" << c.wordRaw;
    }
}

TEST_F(CurveItemValueTest, SecondsWithoutASampleHaveNoValue) {
    const uint8_t bytes[4] = {100, 100, 100, 100};
    const uint16_t words[4] = {100, 100, 100, 100};
    Store(10, bytes, words);
    record->Presence[10] = 0; // values without a sample are not a sample
    EXPECT_FALSE(CurveItemValue(1, *record, 10).has_value());
    EXPECT_FALSE(CurveItemValue(1, *record, -1).has_value());
    EXPECT_FALSE(CurveItemValue(1, *record, 86400).has_value());
    record->Presence[10] = 7; // any non-zero presence counts
    EXPECT_TRUE(CurveItemValue(1, *record, 10).has_value());
}

TEST(CurveEngineeringValue, DrawsNotAvailableCodesAsTheirScaledRaw) {
    EXPECT_DOUBLE_EQ(CurveEngineeringValue(1, 65535), 8191.875);
    EXPECT_DOUBLE_EQ(CurveEngineeringValue(2, 255), 215.0);
    EXPECT_DOUBLE_EQ(CurveEngineeringValue(2, 0), -40.0);
}

TEST(CurveItems, ItemNumbersAreClamped) {
    EXPECT_EQ(ClampCurveItem(0), 1);
    EXPECT_EQ(ClampCurveItem(-3), 1);
    EXPECT_EQ(ClampCurveItem(9), 8);
    EXPECT_EQ(ClampCurveItem(200), 8);
    EXPECT_STREQ(CurveItem(9).Unit, "Litre/H");
    EXPECT_STREQ(CurveItem(0).Unit, "RPM");
    EXPECT_STREQ(CurveItem(2).Unit, "\xE2\x84\x83"); // the degree-Celsius sign
}

TEST(CurveItems, ValueLabelStepsAreWholeNumbers) {
    // The value axis labels step by these amounts; a scale whose step is not
    // whole would print rounded, uneven labels.
    const int steps[CurveItemCount] = {1000, 10, 12, 12, 50, 100, 10, 500};
    for (int item = 1; item <= CurveItemCount; ++item) {
        const CurveItemInfo& info = CurveItem(item);
        EXPECT_EQ((info.ValueMaximum - info.ValueMinimum) % info.ValueDivisions, 0) << item;
        EXPECT_EQ((info.ValueMaximum - info.ValueMinimum) / info.ValueDivisions, steps[item - 1])
            << item;
    }
}

TEST(TimeWindows, MinutesDivideIntoWholeMinutesPerDivision) {
    const int perDivision[TimeWindowCount] = {1, 1, 2, 4, 10, 15, 30};
    for (int i = 0; i < TimeWindowCount; ++i) {
        const TimeWindowInfo& w = TimeWindow(i);
        EXPECT_EQ(w.Minutes % w.TimeDivisions, 0) << w.Text;
        EXPECT_EQ(w.Minutes / w.TimeDivisions, perDivision[i]) << w.Text;
    }
    EXPECT_FALSE(IsTimeWindowIndex(-1));
    EXPECT_FALSE(IsTimeWindowIndex(7));
    EXPECT_STREQ(TimeWindow(6).Text, "8 Hours");
}

} // namespace
} // namespace vx30
