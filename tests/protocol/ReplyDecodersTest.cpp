/*
 * Checks each reply decoder against replies built by hand with the ReplyBytes helpers and placed
 * at several ring positions. Item replies are mapped by SPN onto their table slots, parameters by
 * 1-based ID, and memory replies by block address in the picture. Every decoder must return false
 * or 0 and leave the tables unchanged when the frame is not its own reply. Each test builds fresh
 * tables and a fresh ring, so nothing carries over between cases.
 */
#include "ReplyBytes.h"

#include "protocol/EchoMessage.h"
#include "protocol/ItemMessages.h"
#include "protocol/ParameterMessages.h"
#include "protocol/PictureMessages.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TestModeMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vx30 {
namespace {

using test::Bytes;

// Ring starts that put the reply across the ring's end, or not.
constexpr int32_t Starts[] = {0, 2040, 2047};

// One item group: the SPN as a little-endian word, then the low valueBytes bytes of value, least
// significant first.
Bytes Group(uint16_t spn, uint32_t value, int valueBytes) {
    Bytes group;
    test::AppendWord(group, spn);
    for (int i = 0; i < valueBytes; ++i) {
        group.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return group;
}

// An item reply whose payload is the group count followed by the groups, under the given function
// code.
Bytes ItemReply(uint8_t code, int valueBytes,
                std::initializer_list<std::pair<uint16_t, uint32_t>> groups) {
    Bytes payload = {static_cast<uint8_t>(groups.size())};
    for (const auto& [spn, value] : groups) {
        test::Append(payload, Group(spn, value, valueBytes));
    }
    return test::Reply(code, payload);
}

TEST(DecodeItems, ByteItemsByListPositionAndCollectingEntry) {
    for (int32_t start : Starts) {
        LiveTables tables;
        // A value planted in an entry the reply leaves out, to show that decoding neither clears
        // it nor sets its flag.
        tables.J1939ByteItems[7].value = 0x44; // SPN 96, left out of the reply
        RxRing ring;
        test::PlaceReply(ring, ItemReply(34, 1, {{110, 0x5A}, {999, 0x11}, {16, 0xFF}}), start);
        ASSERT_TRUE(DecodeReadByteItems(ring, tables));
        // SPN 110 lands at index 17.
        EXPECT_EQ(tables.J1939ByteItems[17].valid, 1);
        EXPECT_EQ(tables.J1939ByteItems[17].value, 0x5A);
        // SPN 999 is not a listed byte SPN and lands in the extra entry at index 35, after the 35
        // listed ones.
        EXPECT_EQ(tables.J1939ByteItems[35].valid, 1);
        EXPECT_EQ(tables.J1939ByteItems[35].value, 0x11);
        // SPN 16 is at index 0, and 0xFF is kept whole.
        EXPECT_EQ(tables.J1939ByteItems[0].value, 0xFF);
        EXPECT_EQ(tables.J1939ByteItems[7].valid, 0);
        EXPECT_EQ(tables.J1939ByteItems[7].value, 0x44);
        // The extra entry at 34 is not touched when no SPN maps there.
        EXPECT_EQ(tables.J1939ByteItems[34].valid, 0);
    }
}

TEST(DecodeItems, WordAndDoubleWordValuesLittleEndian) {
    for (int32_t start : Starts) {
        LiveTables tables;
        RxRing ring;
        test::PlaceReply(ring, ItemReply(35, 2, {{190, 0xBEEF}, {1349, 0x0102}, {7, 0xFFFF}}),
                         start);
        ASSERT_TRUE(DecodeReadWordItems(ring, tables));
        EXPECT_EQ(tables.J1939WordItems[15].value, 0xBEEF);
        EXPECT_EQ(tables.J1939WordItems[23].value, 0x0102);
        // SPN 7 is not among the 24 word SPNs and goes to the extra entry at 24.
        EXPECT_EQ(tables.J1939WordItems[24].value, 0xFFFF);
        EXPECT_EQ(tables.J1939WordItems[24].valid, 1);

        test::PlaceReply(ring, ItemReply(36, 4, {{247, 0xFFFFFFFFu}, {182, 0x01020304}, {0, 9}}),
                         start);
        ASSERT_TRUE(DecodeReadDWordItems(ring, tables));
        // All four bytes are kept, so 0xFFFFFFFF survives unchanged.
        EXPECT_EQ(tables.J1939DWordItems[3].value, 0xFFFFFFFFu);
        EXPECT_EQ(tables.J1939DWordItems[0].value, 0x01020304u);
        // SPN 0 is not among the 5 double-word SPNs and goes to the extra entry at index 5.
        EXPECT_EQ(tables.J1939DWordItems[5].value, 9u);
        EXPECT_EQ(tables.J1939DWordItems[1].valid, 0);
    }
}

// Groups are stored in reply order, so the second value for SPN 100, at index 10, overwrites the
// first.
TEST(DecodeItems, LaterGroupOfTheSameSpnWins) {
    LiveTables tables;
    RxRing ring;
    test::PlaceReply(ring, ItemReply(34, 1, {{100, 1}, {100, 2}}));
    ASSERT_TRUE(DecodeReadByteItems(ring, tables));
    EXPECT_EQ(tables.J1939ByteItems[10].value, 2);
}

// A parameter group: a one-byte ID, then a little-endian 32-bit value.
Bytes ParameterGroup(uint8_t id, uint32_t value) {
    Bytes group = {id};
    test::AppendDWord(group, value);
    return group;
}

TEST(DecodeParameters, StoresByIdAndSkipsIdsOutsideTheTable) {
    Bytes payload = {6};
    // Six groups: IDs 0, 33 and 255 lie outside 1..32 and must be skipped, so only three entries
    // become valid.
    for (const auto& [id, value] : std::initializer_list<std::pair<uint8_t, uint32_t>>{
             {24, 0x30312E32}, {0, 7}, {33, 8}, {255, 9}, {1, 0xFFFFFFFE}, {32, 0x7FFFFFFF}}) {
        test::Append(payload, ParameterGroup(id, value));
    }
    for (int32_t start : Starts) {
        LiveTables tables;
        tables.ParameterList[4].value = 55; // not in the reply: stays
        RxRing ring;
        test::PlaceReply(ring, test::Reply(30, payload), start);
        // The same six-group payload is decoded at each of the start positions.
        ASSERT_TRUE(DecodeReadParameters(ring, tables));
        EXPECT_EQ(tables.ParameterList[23].valid, 1);
        EXPECT_EQ(tables.ParameterList[23].value, 0x30312E32);
        // 0xFFFFFFFE is stored into the signed value as -2.
        EXPECT_EQ(tables.ParameterList[0].value, -2);
        EXPECT_EQ(tables.ParameterList[31].value, 0x7FFFFFFF);
        EXPECT_EQ(tables.ParameterList[4].value, 55);
        EXPECT_EQ(tables.ParameterList[4].valid, 0);
        int valid = 0;
        for (const ParameterEntry& entry : tables.ParameterList) {
            valid += entry.valid;
        }
        EXPECT_EQ(valid, 3);
    }
}

TEST(DecodeTestMode, FillsTestModeInfo) {
    LiveTables tables;
    RxRing ring;
    // The reply is placed at position 2044, so its tail wraps round to the start of the ring.
    test::PlaceReply(ring, test::Reply(37, {1, 3, 0xA5}), 2044);
    ASSERT_TRUE(DecodeTestMode(ring, tables));
    EXPECT_EQ(tables.Test_Mode_Info.Rcv, 1);
    EXPECT_EQ(tables.Test_Mode_Info.TestNo, 1);
    EXPECT_EQ(tables.Test_Mode_Info.D1, 3);
    EXPECT_EQ(tables.Test_Mode_Info.D2, 0xA5);
}

// A decoder handed a frame that is not its reply changes nothing.
TEST(Decoders, RefuseFramesThatAreNotTheirReply) {
    // Each case hands DecodeReadByteItems a frame it must refuse.
    struct Case {
        const char* name;
        Bytes reply;
        int32_t frameLength; // what the ring says; 0: the reply's size
    } cases[] = {
        {"other code", ItemReply(35, 2, {{190, 1}}), 0},
        {"count disagrees with length", ItemReply(34, 1, {{110, 1}, {100, 2}}), 9},
        {"frame longer than the ring holds", ItemReply(34, 1, {{110, 1}}), 40},
        {"no frame", ItemReply(34, 1, {{110, 1}}), -1},
    };
    for (const Case& c : cases) {
        LiveTables tables;
        RxRing ring;
        test::PlaceReply(ring, c.reply);
        // A frameLength of 0 keeps the size PlaceReply set, and a negative one sets FrameLength to
        // 0.
        if (c.frameLength != 0) {
            ring.FrameLength = c.frameLength < 0 ? 0 : c.frameLength;
        }
        // Refusal must also leave the entries the reply names, at indexes 17 and 10, without their
        // flags.
        EXPECT_FALSE(DecodeReadByteItems(ring, tables)) << c.name;
        EXPECT_EQ(tables.J1939ByteItems[17].valid, 0) << c.name;
        EXPECT_EQ(tables.J1939ByteItems[10].valid, 0) << c.name;
    }
    LiveTables tables;
    RxRing ring;
    test::PlaceReply(ring, ItemReply(34, 1, {{110, 1}}));
    // A byte-item reply, code 34, is refused by each of the other decoders.
    EXPECT_FALSE(DecodeReadParameters(ring, tables));
    EXPECT_FALSE(DecodeReadWordItems(ring, tables));
    EXPECT_FALSE(DecodeReadDWordItems(ring, tables));
    EXPECT_FALSE(DecodeTestMode(ring, tables));
    // A refused test-mode reply must leave Rcv at 0.
    EXPECT_EQ(tables.Test_Mode_Info.Rcv, 0);
}

TEST(DecodeEcho, MatchesOnlyItsOwnBytes) {
    RxRing ring;
    // Placed at 2047, so every byte after the first wraps round to the start of the ring.
    test::PlaceReply(ring, {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB}, 2047);
    EXPECT_TRUE(EchoReplyMatches(ring, 0x12, 0x34));
    // The two bytes are compared in order, so swapped bytes do not match.
    EXPECT_FALSE(EchoReplyMatches(ring, 0x34, 0x12));
    EXPECT_FALSE(EchoReplyMatches(ring, 0x12, 0x35));
}

TEST(DecodeWriteParameters, CountTaken) {
    RxRing ring;
    test::PlaceReply(ring, test::Reply(31, {5}));
    EXPECT_EQ(WriteParametersTaken(ring), 5);
    test::PlaceReply(ring, test::Reply(37, {5, 0, 0}));
    // A reply under another code yields -1 rather than a count.
    EXPECT_EQ(WriteParametersTaken(ring), -1);
}

// A memory reply: byte count, little-endian address, two bytes the decoders skip, then the data.
Bytes MemoryReply(uint8_t code, uint8_t n, uint16_t address, const Bytes& data) {
    Bytes payload = {n};
    test::AppendWord(payload, address);
    payload.push_back(0xEE); // two further bytes the program does not read
    payload.push_back(0xDD);
    test::Append(payload, data);
    return test::Reply(code, payload);
}

// 60 bytes counting up from first, so their positions in the picture can be read back.
Bytes BlockData(uint8_t first) {
    Bytes data(60);
    for (int i = 0; i < 60; ++i) {
        data[i] = static_cast<uint8_t>(first + i);
    }
    return data;
}

TEST(DecodeReadMemoryBlock, WritesTheBlockInPlace) {
    for (int32_t start : Starts) {
        uint8_t picture[PictureImageSize];
        std::memset(picture, 0xAB, sizeof picture);
        RxRing ring;
        // Address 0x0700 + 180 is block 3, at picture byte 180.
        test::PlaceReply(ring, MemoryReply(32, 60, 0x0700 + 60 * 3, BlockData(1)), start);
        // The result is the block index plus one, so block 3 gives 4 and 0 stays free for refusal.
        ASSERT_EQ(DecodeReadMemoryBlock(ring, picture), 4);
        // Row 4 from column 20 and all of row 5.
        EXPECT_EQ(picture[4 * 40 + 19], 0xAB);
        EXPECT_EQ(picture[4 * 40 + 20], 1);
        EXPECT_EQ(picture[5 * 40 + 39], 60);
        EXPECT_EQ(picture[6 * 40], 0xAB);
        EXPECT_EQ(Bytes(picture + 180, picture + 240), BlockData(1));
    }
}

// Block replies that name no block of the picture yield 0 and write nothing.
TEST(DecodeMemoryBlock, ResultsByAddressAndCount) {
    // Each case gives the count byte, the address and the result expected from both the read and
    // the write decoder.
    struct Case {
        uint8_t n;
        uint16_t address;
        int32_t result;
    } cases[] = {
        {60, 0x0700, 1},
        {60, 0x0700 + 60 * 159, 160},
        {60, 0x0700 + 60 * 160, 0},
        {60, 0x0700 + 59, 1}, // inside block 0: whole-number division
        {60, 0x06FF, 0},      // below the picture: not block 0
        {60, 0x06C5, 0},
        {60, 0x0000, 0},
        {60, 0xFFFF, 0},
        {2, 0x0700, 0},
        {59, 0x0700, 0},
    };
    for (const Case& c : cases) {
        uint8_t picture[PictureImageSize] = {};
        RxRing ring;
        // The data is all 0x77 so a zeroed picture shows exactly how many bytes were written.
        test::PlaceReply(ring, MemoryReply(32, c.n, c.address, Bytes(c.n, 0x77)), 2000);
        EXPECT_EQ(DecodeReadMemoryBlock(ring, picture), c.result) << std::hex << c.address;
        const int written = static_cast<int>(
            std::count(picture, picture + PictureImageSize, static_cast<uint8_t>(0x77)));
        // An accepted block writes exactly 60 bytes and a refused one none.
        EXPECT_EQ(written, c.result ? 60 : 0) << std::hex << c.address;

        // The write reply carries no data; its address and count decide the same result as the
        // read.
        test::PlaceReply(ring, MemoryReply(33, c.n, c.address, {}), 2040);
        EXPECT_EQ(DecodeWriteMemoryBlock(ring), c.result) << std::hex << c.address;
    }
}

TEST(DecodeMarker, ReadAndWriteConfirmations) {
    RxRing ring;
    // Data 200, 115 at 0x06FE shows the user picture; zeros, or the two bytes swapped, do not.
    test::PlaceReply(ring, MemoryReply(32, 2, 0x06FE, {200, 115}), 2045);
    EXPECT_TRUE(MarkerReadShowsUserPicture(ring));
    test::PlaceReply(ring, MemoryReply(32, 2, 0x06FE, {0, 0}));
    EXPECT_FALSE(MarkerReadShowsUserPicture(ring));
    test::PlaceReply(ring, MemoryReply(32, 2, 0x06FE, {115, 200}));
    EXPECT_FALSE(MarkerReadShowsUserPicture(ring));

    // A write confirmation needs code 33, count 2 and address 0x06FE; any one differing fails.
    test::PlaceReply(ring, MemoryReply(33, 2, 0x06FE, {}), 2045);
    EXPECT_TRUE(MarkerWriteConfirmed(ring));
    test::PlaceReply(ring, MemoryReply(33, 2, 0x06FF, {}));
    EXPECT_FALSE(MarkerWriteConfirmed(ring));
    test::PlaceReply(ring, MemoryReply(33, 60, 0x06FE, {}));
    EXPECT_FALSE(MarkerWriteConfirmed(ring));
    // A marker read reply is no write confirmation, and the other way round.
    test::PlaceReply(ring, MemoryReply(32, 2, 0x06FE, {200, 115}));
    EXPECT_FALSE(MarkerWriteConfirmed(ring));
}

} // namespace
} // namespace vx30
