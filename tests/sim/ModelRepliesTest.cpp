/*
 * Checks byte for byte how ControllerModel answers each request function: echo 8, parameter read
 * 30 and write 31, memory read 32 and write 33, item lists 34 to 36 by width, test mode 37, and
 * trouble-code records 38. As the expected frames show, a request is slave address, function,
 * device type, device number, a count and its payload, then the CRC. A reply sets the top bit of
 * the device type (0x05 becomes 0x85), while an echo keeps zero device bytes. The fixture freezes
 * the engine so item values stay fixed. Later tests cover frames meant for another controller and
 * the request counters.
 */
#include "SimTestFrames.h"

#include <gtest/gtest.h>

namespace vx30::sim {
namespace {

using testing::Append16;
using testing::Append32;
using testing::Bytes;
using testing::Exchange;
using testing::ItemRequest;
using testing::WithCrc;

// A controller whose engine stands still, so replies can be written down.
class ModelReplies : public ::testing::Test {
protected:
    // Freezing keeps engine values from moving between the Find calls a test makes and the reply
    // it compares them with.
    void SetUp() override { model.Engine().SetFrozen(true); }

    // Returns an empty frame when the count is wrong, so the comparisons that follow fail instead
    // of indexing an empty vector.
    Bytes Only(const Bytes& request) {
        const std::vector<Bytes> replies = Exchange(model, request);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? Bytes() : replies[0];
    }

    // Test number 1 with action 2, the enter request, sent with its CRC bytes written out.
    void EnterTestMode() { Only({0x06, 0x25, 0x05, 0x02, 0x01, 0x02, 0x00, 0xE7, 0x2D}); }

    ControllerModel model;
};

// A frame with literal CRC bytes and one built by WithCrc both come back unchanged.
TEST_F(ModelReplies, EchoSendsTheSameEightBytesBack) {
    const Bytes request = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};
    EXPECT_EQ(Only(request), request);
    const Bytes other = WithCrc({0x06, 0x08, 0x00, 0x00, 0xFF, 0x00});
    EXPECT_EQ(Only(other), other);
}

// Asks for parameters 22, 23 and 29 (0x16, 0x17, 0x1D). Each reply entry is the id followed by
// four little-endian value bytes.
TEST_F(ModelReplies, PollReadOfParameters22_23_29) {
    // The program's poll request, byte for byte.
    const Bytes request = {0x06, 0x1E, 0x05, 0x02, 0x03, 0x16, 0x17, 0x1D, 0x69, 0xCC};
    // The default model holds five codes; SetAlert sets parameter 29, the alert record number, to
    // 4.
    model.SetAlert(4);
    const Bytes expected = WithCrc({0x06, 0x1E, 0x85, 0x02, 0x03,   //
                                    22,   0x05, 0x00, 0x00, 0x00,   // newest record 5
                                    23,   0x05, 0x00, 0x00, 0x00,   // five held
                                    29,   0x04, 0x00, 0x00, 0x00}); // alert on record 4
    EXPECT_EQ(Only(request), expected);
}

// 32 entries of five bytes plus five header and two CRC bytes make 167.
TEST_F(ModelReplies, IdentityReadCarriesAll32Parameters) {
    Bytes request = {6, 30, 5, 2, 32};
    for (uint8_t id = 1; id <= 32; ++id) {
        request.push_back(id);
    }
    const Bytes reply = Only(WithCrc(request));
    ASSERT_EQ(reply.size(), 5u * 32 + 7);
    EXPECT_EQ(reply[4], 32);
    for (int id = 1; id <= 32; ++id) {
        // For example, id 24 starts at 5 + 5 × 23 = 120, and its value bytes are 121 to 124; the
        // firmware and bar-code checks below use the same offsets.
        const size_t at = 5 + 5 * static_cast<size_t>(id - 1);
        EXPECT_EQ(reply[at], id);
        const uint32_t value = static_cast<uint32_t>(reply[at + 1]) | (reply[at + 2] << 8) |
                               (reply[at + 3] << 16) | (static_cast<uint32_t>(reply[at + 4]) << 24);
        EXPECT_EQ(static_cast<int32_t>(value), model.Parameter(id)) << id;
    }
    // Firmware "2.10", low byte first; bar code twelve characters; address 6.
    EXPECT_EQ(Bytes(reply.begin() + 5 + 5 * 23 + 1, reply.begin() + 5 + 5 * 23 + 5),
              Bytes({'2', '.', '1', '0'}));
    Bytes barcode;
    for (int id = 25; id <= 27; ++id) {
        const auto at = reply.begin() + 5 + 5 * (id - 1) + 1;
        barcode.insert(barcode.end(), at, at + 4);
    }
    EXPECT_EQ(std::string(barcode.begin(), barcode.end()), "VX3024060017");
    EXPECT_EQ(reply[5 + 5 * 27 + 1], 6);
}

// Ids 0, 33 and 255 are dropped, so the count byte falls from 4 to 1 and only parameter 1, value
// 5, is sent.
TEST_F(ModelReplies, UnknownParameterIdsAreLeftOut) {
    const Bytes reply = Only(WithCrc({6, 30, 5, 2, 4, 0, 1, 33, 255}));
    const Bytes expected = WithCrc({0x06, 0x1E, 0x85, 0x02, 0x01, 1, 5, 0, 0, 0});
    EXPECT_EQ(reply, expected);
}

// The last reply byte comes back 1 only when test mode was entered; leaving returns 0, and test
// number 7 is echoed with no change.
TEST_F(ModelReplies, TestModeEnterAndLeave) {
    // The program's enter request, byte for byte.
    EXPECT_EQ(Only({0x06, 0x25, 0x05, 0x02, 0x01, 0x02, 0x00, 0xE7, 0x2D}),
              WithCrc({0x06, 0x25, 0x85, 0x02, 0x01, 0x02, 0x01}));
    EXPECT_TRUE(model.InTestMode());
    EXPECT_EQ(Only(WithCrc({0x06, 0x25, 0x05, 0x02, 0x01, 0x03, 0x00})),
              WithCrc({0x06, 0x25, 0x85, 0x02, 0x01, 0x03, 0x00}));
    EXPECT_FALSE(model.InTestMode());
    // Another test number is answered and changes nothing.
    EXPECT_EQ(Only(WithCrc({0x06, 0x25, 0x05, 0x02, 0x07, 0x02, 0x00})),
              WithCrc({0x06, 0x25, 0x85, 0x02, 0x07, 0x02, 0x00}));
    EXPECT_FALSE(model.InTestMode());
}

// Outside test mode the reply counts 0 written and both parameters keep their defaults, 0 and 5.
TEST_F(ModelReplies, ParameterWriteIsTakenOnlyInTestMode) {
    Bytes write = {6, 31, 5, 2, 2};
    write.push_back(6); // SpeedUnit = 1
    Append32(write, 1);
    write.push_back(1); // LCDBrightness = 8
    Append32(write, 8);
    write = WithCrc(write);

    EXPECT_EQ(Only(write), WithCrc({0x06, 0x1F, 0x85, 0x02, 0x00}));
    EXPECT_EQ(model.Parameter(6), 0);
    EXPECT_EQ(model.Parameter(1), 5);

    EnterTestMode();
    EXPECT_EQ(Only(write), WithCrc({0x06, 0x1F, 0x85, 0x02, 0x02}));
    EXPECT_EQ(model.Parameter(6), 1);
    EXPECT_EQ(model.Parameter(1), 8);
}

TEST_F(ModelReplies, ParameterWriteRefusesTheControllersOwnValues) {
    EnterTestMode();
    const int32_t before22 = model.Parameter(22);
    Bytes write = {6, 31, 5, 2, 5};
    // Of ids 4, 22, 24, 32 and 0, only 32 is stored: the reply counts 1 and parameters 4 and 22
    // keep their values.
    const int32_t ids[5] = {4, 22, 24, 32, 0};
    for (int32_t id : ids) {
        write.push_back(static_cast<uint8_t>(id));
        Append32(write, 0x01020304);
    }
    EXPECT_EQ(Only(WithCrc(write)), WithCrc({0x06, 0x1F, 0x85, 0x02, 0x01}));
    EXPECT_EQ(model.Parameter(32), 0x01020304);
    EXPECT_EQ(model.Parameter(4), 24000);
    EXPECT_EQ(model.Parameter(22), before22);
}

// Two bytes at little-endian address 0x06FE, followed by two zero bytes; the model, which holds a
// user picture, answers 200, 115.
TEST_F(ModelReplies, MarkerRead) {
    const Bytes request = WithCrc({0x06, 0x20, 0x05, 0x02, 0x02, 0xFE, 0x06, 0x00, 0x00});
    EXPECT_EQ(Only(request),
              WithCrc({0x06, 0x20, 0x85, 0x02, 0x02, 0xFE, 0x06, 0x00, 0x00, 200, 115}));
}

// Block b sits at 0x0700 + 60 × b. The reply is nine header bytes, 60 data bytes and two CRC
// bytes: 71.
TEST_F(ModelReplies, BlockReadReturnsItsSixtyPictureBytes) {
    // Block 3: picture bytes 180..239 at 0x0700 + 180 = 0x07B4.
    const Bytes request = WithCrc({0x06, 0x20, 0x05, 0x02, 60, 0xB4, 0x07, 0x00, 0x00});
    Bytes expected = {0x06, 0x20, 0x85, 0x02, 60, 0xB4, 0x07, 0x00, 0x00};
    expected.insert(expected.end(), model.Picture() + 180, model.Picture() + 240);
    const Bytes reply = Only(request);
    EXPECT_EQ(reply, WithCrc(expected));
    EXPECT_EQ(reply.size(), 71u);
}

// 0x0700 + 60 × 159 = 0x2C44, which holds picture bytes 9540 to 9599. A write reply repeats the
// header without the data.
TEST_F(ModelReplies, BlockAndMarkerWritesAreConfirmedAndStored) {
    // Block 159, the last, at 0x2C44.
    Bytes block = {0x06, 0x21, 0x05, 0x02, 60, 0x44, 0x2C, 0x00, 0x00};
    for (int i = 0; i < 60; ++i) {
        block.push_back(static_cast<uint8_t>(i * 3));
    }
    EXPECT_EQ(Only(WithCrc(block)), WithCrc({0x06, 0x21, 0x85, 0x02, 60, 0x44, 0x2C, 0x00, 0x00}));
    EXPECT_EQ(model.Picture()[9540], 0);
    EXPECT_EQ(model.Picture()[9599], 59 * 3);

    EXPECT_TRUE(model.HoldsUserPicture());
    // Writing 0, 0 to the marker clears HoldsUserPicture, and writing 200, 115 back sets it again.
    EXPECT_EQ(Only(WithCrc({0x06, 0x21, 0x05, 0x02, 2, 0xFE, 0x06, 0x00, 0x00, 0, 0})),
              WithCrc({0x06, 0x21, 0x85, 0x02, 2, 0xFE, 0x06, 0x00, 0x00}));
    EXPECT_FALSE(model.HoldsUserPicture());
    Only(WithCrc({0x06, 0x21, 0x05, 0x02, 2, 0xFE, 0x06, 0x00, 0x00, 200, 115}));
    EXPECT_TRUE(model.HoldsUserPicture());
}

TEST_F(ModelReplies, PictureUploadedBlockByBlockReadsBackTheSame) {
    Bytes picture(PictureBytes);
    for (size_t i = 0; i < picture.size(); ++i) {
        // The i / 40 term shifts the pattern between blocks, so a block stored at the wrong
        // address would not read back equal.
        picture[i] = static_cast<uint8_t>(i * 7 + i / 40);
    }
    for (int b = 0; b < PictureBlocks; ++b) {
        const uint16_t address = static_cast<uint16_t>(0x0700 + 60 * b);
        Bytes write = {6, 33, 5, 2, 60};
        Append16(write, address);
        write.push_back(0);
        write.push_back(0);
        write.insert(write.end(), picture.begin() + 60 * b, picture.begin() + 60 * b + 60);
        ASSERT_EQ(Exchange(model, WithCrc(write)).size(), 1u) << b;
    }
    for (int b = 0; b < PictureBlocks; ++b) {
        Bytes read = {6, 32, 5, 2, 60};
        Append16(read, static_cast<uint16_t>(0x0700 + 60 * b));
        read.push_back(0);
        read.push_back(0);
        const Bytes reply = Only(WithCrc(read));
        ASSERT_EQ(reply.size(), 71u);
        EXPECT_EQ(Bytes(reply.begin() + 9, reply.begin() + 69),
                  Bytes(picture.begin() + 60 * b, picture.begin() + 60 * b + 60))
            << b;
    }
}

// 60 bytes from 0xFFF0 run past 0xFFFF, so there is no reply and the request counts as
// unanswerable. Two bytes at 0xFFFE end exactly at 0xFFFF and get a 13-byte reply.
TEST_F(ModelReplies, MemoryBeyondTheAddressSpaceIsNotAnswered) {
    EXPECT_TRUE(Exchange(model, WithCrc({6, 32, 5, 2, 60, 0xF0, 0xFF, 0, 0})).empty());
    EXPECT_EQ(model.Counts().Unanswerable, 1u);
    // The very last bytes are still memory.
    EXPECT_EQ(Only(WithCrc({6, 32, 5, 2, 2, 0xFE, 0xFF, 0, 0})).size(), 13u);
}

// The request count is 0x23 = 35 SPNs of two little-endian bytes each, so 5 + 70 + 2 = 77 bytes.
TEST_F(ModelReplies, ByteItemsAnswerEveryAskedSpnInOrder) {
    const Bytes request = ItemRequest(34, testing::ByteItemSpns());
    // The program's request starts like this.
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 11),
              Bytes({0x06, 0x22, 0x05, 0x02, 0x23, 0x10, 0x00, 0x33, 0x00, 0x34, 0x00}));
    ASSERT_EQ(request.size(), 77u);
    model.Engine().Pin(110, 0x5A);

    const Bytes reply = Only(request);
    // Each byte entry is a two-byte SPN and one raw byte, so the reply is 3 × 35 + 7 = 112 bytes.
    ASSERT_EQ(reply.size(), 3u * 35 + 7);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), Bytes({0x06, 0x22, 0x85, 0x02, 35}));
    for (size_t i = 0; i < 35; ++i) {
        const uint16_t spn = testing::ByteItemSpns()[i];
        const size_t at = 5 + 3 * i;
        EXPECT_EQ(reply[at] | (reply[at + 1] << 8), spn);
        uint32_t raw = 0;
        ASSERT_TRUE(model.Engine().Find(spn, 1, raw)) << spn;
        EXPECT_EQ(reply[at + 2], raw) << spn;
        EXPECT_LE(reply[at + 2], 250) << spn;
    }
    EXPECT_EQ(reply[5 + 3 * 17 + 2], 0x5A); // SPN 110, entry 17
    EXPECT_TRUE(testing::CrcGood(reply));
}

TEST_F(ModelReplies, WordAndDoubleWordItemsAreLittleEndian) {
    model.Engine().Pin(190, 12000);      // 1500 rpm
    model.Engine().Pin(247, 0x00012345); // engine hours
    const Bytes words = Only(ItemRequest(35, testing::WordItemSpns()));
    ASSERT_EQ(words.size(), 4u * 24 + 7);
    EXPECT_EQ(Bytes(words.begin(), words.begin() + 5), Bytes({0x06, 0x23, 0x85, 0x02, 24}));
    // Word entries are four bytes, so SPN 190 at index 15 starts at 65. Pinned raw 12000 is
    // 0x2EE0, sent as E0 2E after the SPN.
    const size_t at190 = 5 + 4 * 15;
    EXPECT_EQ(Bytes(words.begin() + at190, words.begin() + at190 + 4),
              Bytes({190, 0x00, 0xE0, 0x2E}));

    const Bytes dwords = Only(ItemRequest(36, testing::DWordItemSpns()));
    ASSERT_EQ(dwords.size(), 6u * 5 + 7);
    EXPECT_EQ(Bytes(dwords.begin(), dwords.begin() + 5), Bytes({0x06, 0x24, 0x85, 0x02, 5}));
    // Double-word entries are six bytes, so SPN 247 at index 3 starts at 23, and 0x00012345 is
    // sent low byte first.
    const size_t at247 = 5 + 6 * 3;
    EXPECT_EQ(Bytes(dwords.begin() + at247, dwords.begin() + at247 + 6),
              Bytes({247, 0x00, 0x45, 0x23, 0x01, 0x00}));
}

// A missing value is all 0xFF in the asked width. The SPN is still echoed: 999 is 0x03E7, and 190
// is 0x00BE.
TEST_F(ModelReplies, SpnsTheEngineDoesNotHaveInThatWidthAreNotAvailable) {
    // 999 is unknown; 190 is a two-byte value, so not in the byte reply.
    EXPECT_EQ(Only(ItemRequest(34, {999, 190})),
              WithCrc({0x06, 0x22, 0x85, 0x02, 2, 0xE7, 0x03, 0xFF, 0xBE, 0x00, 0xFF}));
    EXPECT_EQ(Only(ItemRequest(35, {110})),
              WithCrc({0x06, 0x23, 0x85, 0x02, 1, 110, 0, 0xFF, 0xFF}));
    EXPECT_EQ(Only(ItemRequest(36, {1})),
              WithCrc({0x06, 0x24, 0x85, 0x02, 1, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// FillTroubleCodes(0) empties the list, so the two added codes become records 1 and 2.
TEST_F(ModelReplies, TroubleCodeRecordsComeWithTheirNumbers) {
    model.FillTroubleCodes(0);
    model.AddTroubleCode({0x04, 0, 1, 110, 24600}, false);
    model.AddTroubleCode({0x05, 18, 2, 96, 24650}, false);
    // Record numbers 2, 0, 1 and 101 are asked for; only 2 and 1 are answered, in the order asked.
    // Each entry is twelve bytes: number, lamp, FMI, count, then SPN and hours as four
    // little-endian bytes each.
    const Bytes reply = Only(WithCrc({6, 38, 5, 2, 4, 2, 0, 1, 101}));
    Bytes expected = {0x06, 0x26, 0x85, 0x02, 2};
    expected.insert(expected.end(), {2, 0x05, 18, 2});
    Append32(expected, 96);
    Append32(expected, 24650);
    expected.insert(expected.end(), {1, 0x04, 0, 1});
    Append32(expected, 110);
    Append32(expected, 24600);
    EXPECT_EQ(reply, WithCrc(expected));
}

// Record 100 is within the list but holds no code in the default model, so eleven zero bytes
// follow its number.
TEST_F(ModelReplies, TroubleCodeRecordThatHoldsNoCodeIsSentEmpty) {
    const Bytes reply = Only(WithCrc({6, 38, 5, 2, 1, 100}));
    Bytes expected = {0x06, 0x26, 0x85, 0x02, 1, 100};
    expected.insert(expected.end(), 11, 0);
    EXPECT_EQ(reply, WithCrc(expected));
}

// The cases run on one model, and the case {98, 4} expects newest 2, so each FillTroubleCodes must
// replace the list, not add to it. There, records 99, 100, 1 and 2 are written, and newest wraps
// while held stays at 100.
TEST_F(ModelReplies, TroubleCodeCountersFollowTheRecords) {
    struct Case {
        int32_t fill;
        int32_t added;
        int32_t newest;
        int32_t held;
    } cases[] = {{0, 0, 0, 0}, {5, 0, 5, 5}, {100, 0, 100, 100}, {100, 3, 3, 100}, {98, 4, 2, 100}};
    for (const Case& c : cases) {
        model.FillTroubleCodes(c.fill);
        for (int i = 0; i < c.added; ++i) {
            model.AddTroubleCode({0x01, 3, 1, 158, 0}, false);
        }
        EXPECT_EQ(model.Parameter(22), c.newest) << c.fill << "+" << c.added;
        EXPECT_EQ(model.Parameter(23), c.held) << c.fill << "+" << c.added;
    }
    // An add with alert true makes parameter 29 point at the record just written.
    model.AddTroubleCode({0x01, 3, 1, 158, 0}, true);
    EXPECT_EQ(model.Parameter(29), model.Parameter(22));
}

TEST_F(ModelReplies, ReplyCarriesTheControllersOwnDeviceBytes) {
    ModelSettings settings;
    settings.SlaveAddress = 17;
    settings.DeviceType = 7;
    settings.DeviceNumber = 9;
    ControllerModel other(settings);
    // Address, type and number come from the settings. The reply sets the top bit of the type, 7
    // becoming 0x87, while the echo still carries zero device bytes.
    const std::vector<Bytes> replies = Exchange(other, WithCrc({17, 37, 7, 9, 1, 2, 0}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], WithCrc({17, 37, 0x87, 9, 1, 2, 1}));
    const std::vector<Bytes> echo = Exchange(other, WithCrc({17, 8, 0, 0, 1, 2}));
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0], WithCrc({17, 8, 0, 0, 1, 2}));
}

TEST(ModelIgnores, FramesNotForThisController) {
    const Bytes good = WithCrc({6, 30, 5, 2, 1, 22});
    Bytes swappedCrc = good;
    // Swapping the two CRC bytes spoils the CRC but keeps the frame's length and body.
    std::swap(swappedCrc[6], swappedCrc[7]);
    struct Case {
        const char* name;
        Bytes frame;
        uint32_t badCrc;
        uint32_t wrongDevice;
    } cases[] = {
        {"bad crc", swappedCrc, 1, 0},
        {"other slave", WithCrc({7, 30, 5, 2, 1, 22}), 0, 0},
        {"other device type", WithCrc({6, 30, 4, 2, 1, 22}), 0, 1},
        {"other device number", WithCrc({6, 30, 5, 3, 1, 22}), 0, 1},
        {"reply-style device type", WithCrc({6, 30, 0x85, 2, 1, 22}), 0, 1},
        {"echo with device bytes", WithCrc({6, 8, 5, 2, 1, 2}), 0, 1},
        {"unknown function code", WithCrc({6, 39, 5, 2, 1, 22}), 0, 0},
    };
    for (const Case& c : cases) {
        ControllerModel model;
        // Only frames with this slave address and a good CRC reach the device check. So another
        // slave's frame, a bad CRC and an unknown function code are not counted as wrong device,
        // while mismatched or reply-style device bytes, or an echo carrying device bytes, are.
        EXPECT_TRUE(Exchange(model, c.frame, 0).empty()) << c.name;
        EXPECT_EQ(model.Framer().BadCrcFrames(), c.badCrc) << c.name;
        EXPECT_EQ(model.Counts().WrongDevice, c.wrongDevice) << c.name;
        EXPECT_EQ(model.Counts().Requests[30] + model.Counts().Requests[8], 0u) << c.name;
        // Whatever is left of the ignored frame does not hold up the next request.
        EXPECT_EQ(Exchange(model, good, 500).size(), 1u) << c.name;
        EXPECT_EQ(model.Counts().Requests[30], 1u) << c.name;
    }
}

// Two echoes and one word-item request are counted under functions 8 and 35; function 34 stays at
// zero.
TEST_F(ModelReplies, RequestsAreCountedByFunctionCode) {
    Exchange(model, {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB});
    Exchange(model, {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB});
    Exchange(model, ItemRequest(35, testing::WordItemSpns()));
    EXPECT_EQ(model.Counts().Requests[8], 2u);
    EXPECT_EQ(model.Counts().Requests[35], 1u);
    EXPECT_EQ(model.Counts().Requests[34], 0u);
    // Each of the three answered requests is counted once as a reply.
    EXPECT_EQ(model.Counts().Replies, 3u);
}

} // namespace
} // namespace vx30::sim
