#include "history/RecordSample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace vx30 {
namespace {

class RecordSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Distinct values in every channel's entry, valid flags left at 0:
        // the recorder copies values whatever the flags say.
        tables.J1939ByteItems[17].value = 150;    // SPN 110
        tables.J1939ByteItems[10].value = 60;     // SPN 100
        tables.J1939ByteItems[11].value = 70;     // SPN 102
        tables.J1939ByteItems[12].value = 80;     // SPN 105
        tables.J1939WordItems[15].value = 0x1234; // SPN 190
        tables.J1939WordItems[3].value = 0xBEEF;  // SPN 158
        tables.J1939WordItems[7].value = 0x00FF;  // SPN 168
        tables.J1939WordItems[12].value = 0xFF00; // SPN 183
        // Neighbouring entries that must not be taken.
        tables.J1939ByteItems[16].value = 1;
        tables.J1939WordItems[14].value = 2;
    }

    std::unique_ptr<CurveRecord> record = std::make_unique<CurveRecord>();
    LiveTables tables;
};

TEST_F(RecordSampleTest, StoresOnlySecondsOfTheDay) {
    const struct {
        int32_t second;
        bool stored;
    } cases[] = {{-1, false},   {0, true},      {43200, true},
                 {86399, true}, {86400, false}, {100000, false}};
    for (const auto& c : cases) {
        std::memset(record.get(), 0, sizeof(CurveRecord));
        EXPECT_EQ(RecordSample(*record, tables, c.second), c.stored) << c.second;
        int presentCount = 0;
        for (uint8_t p : record->Presence) {
            presentCount += p != 0;
        }
        EXPECT_EQ(presentCount, c.stored ? 1 : 0) << c.second;
        if (c.stored) {
            EXPECT_EQ(record->Presence[c.second], 1);
        }
    }
}

TEST_F(RecordSampleTest, ChannelsLandAtTheirFileOffsets) {
    const int32_t s = 86399;
    ASSERT_TRUE(RecordSample(*record, tables, s));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record.get());
    EXPECT_EQ(bytes[s], 1);
    EXPECT_EQ(bytes[86400 + s], 150);
    EXPECT_EQ(bytes[172800 + s], 60);
    EXPECT_EQ(bytes[259200 + s], 70);
    EXPECT_EQ(bytes[345600 + s], 80);
    // Word channels little-endian.
    EXPECT_EQ(bytes[432000 + 2 * s], 0x34);
    EXPECT_EQ(bytes[432000 + 2 * s + 1], 0x12);
    EXPECT_EQ(bytes[604800 + 2 * s], 0xEF);
    EXPECT_EQ(bytes[604800 + 2 * s + 1], 0xBE);
    EXPECT_EQ(bytes[777600 + 2 * s], 0xFF);
    EXPECT_EQ(bytes[777600 + 2 * s + 1], 0x00);
    EXPECT_EQ(bytes[950400 + 2 * s], 0x00);
    EXPECT_EQ(bytes[950400 + 2 * s + 1], 0xFF);
    EXPECT_EQ(WordChannelValue(*record, 1, s), 0xBEEF);
}

TEST_F(RecordSampleTest, ClearLiveRecordZeroesEveryByte) {
    RecorderFields recorder;
    recorder.ViewedRecord = std::make_unique<CurveRecord>();
    std::memset(recorder.LiveRecord.get(), 0xA5, sizeof(CurveRecord));
    std::memset(recorder.ViewedRecord.get(), 0x5A, sizeof(CurveRecord));
    ClearLiveRecord(recorder);
    const uint8_t* live = reinterpret_cast<const uint8_t*>(recorder.LiveRecord.get());
    size_t nonZero = 0;
    for (size_t i = 0; i < sizeof(CurveRecord); ++i) {
        nonZero += live[i] != 0;
    }
    EXPECT_EQ(nonZero, 0u);
    EXPECT_EQ(recorder.ViewedRecord->Presence[0], 0x5A);
}

} // namespace
} // namespace vx30
