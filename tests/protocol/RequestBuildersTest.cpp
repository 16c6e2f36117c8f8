/*
 * Checks each request builder against frames written out byte by byte: a four-byte header built
 * from the link address and function code, a payload, then the CRC from WithCrc. FrameCases drives
 * every builder under two addresses, the out-of-range test shows that refused arguments leave the
 * frame untouched, and the WriteParametersBuild fixture checks which settings BuildWriteParameters
 * sends. Unlike test::Reply, request headers carry DeviceType without the 0x80 reply bit.
 */
#include "ReplyBytes.h"

#include "protocol/AdtcMessages.h"
#include "protocol/EchoMessage.h"
#include "protocol/ItemMessages.h"
#include "protocol/ParameterMessages.h"
#include "protocol/PictureMessages.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TestModeMessage.h"
#include "protocol/TxFrameOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vx30 {
namespace {

using test::Bytes;

// Only the first Length bytes count as sent.
Bytes Sent(const TxFrame& frame) {
    return Bytes(frame.Bytes, frame.Bytes + frame.Length);
}

// TxFrameClear must zero Length and every one of the TxFrameCapacity bytes, including a byte as
// far in as index 511.
TEST(TxFrame, ClearEmptiesEverything) {
    TxFrame frame;
    frame.Length = 40;
    frame.Bytes[0] = 6;
    frame.Bytes[511] = 9;
    TxFrameClear(frame);
    EXPECT_EQ(frame.Length, 0);
    EXPECT_EQ(Bytes(frame.Bytes, frame.Bytes + TxFrameCapacity), Bytes(TxFrameCapacity, 0));
}

TEST(RequestBuilders, KnownFrames) {
    TxFrame frame;
    // A default LinkAddress, under which the header bytes come out as 0x06, code, 0x05, 0x02 in
    // these frames.
    const LinkAddress address;

    BuildReadParameters(frame, address, PollParameterIds);
    EXPECT_EQ(Sent(frame), (Bytes{0x06, 0x1E, 0x05, 0x02, 0x03, 0x16, 0x17, 0x1D, 0x69, 0xCC}));

    BuildTestMode(frame, address, TestModeEnter);
    EXPECT_EQ(Sent(frame), (Bytes{0x06, 0x25, 0x05, 0x02, 0x01, 0x02, 0x00, 0xE7, 0x2D}));

    BuildEcho(frame, address, 0x12, 0x34);
    EXPECT_EQ(Sent(frame), (Bytes{0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB}));

    BuildReadByteItems(frame, address);
    // 77 bytes: 4 header bytes, the count byte, 35 two-byte SPNs and 2 CRC bytes.
    ASSERT_EQ(frame.Length, 77);
    EXPECT_EQ(Bytes(frame.Bytes, frame.Bytes + 11),
              (Bytes{0x06, 0x22, 0x05, 0x02, 0x23, 0x10, 0x00, 0x33, 0x00, 0x34, 0x00}));
}

// Each builder's whole frame, written out from the message layouts.
struct FrameCase {
    std::string name;
    std::function<void(TxFrame&, const LinkAddress&)> build;
    Bytes payload; // after the four header bytes, before the CRC
    uint8_t code;
};

// Builds the expected payloads from the same SPN and ID lists the builders use, so layouts are
// checked rather than list contents.
std::vector<FrameCase> FrameCases() {
    // Static, so the captureless lambdas can refer to it and it stays valid after FrameCases
    // returns.
    static uint8_t picture[PictureImageSize];
    for (int i = 0; i < PictureImageSize; ++i) {
        // A pattern that differs between blocks, so sending the wrong block's bytes fails.
        picture[i] = static_cast<uint8_t>(i * 13 + i / 256);
    }
    Bytes identity = {32};
    for (int id = 1; id <= 32; ++id) {
        identity.push_back(static_cast<uint8_t>(id));
    }
    Bytes bytes = {35};
    for (uint16_t spn : ByteItemSpns) {
        test::AppendWord(bytes, spn);
    }
    Bytes words = {24};
    for (uint16_t spn : WordItemSpns) {
        test::AppendWord(words, spn);
    }
    // Block 3 sits at 0x0700 + 180 = 0x07B4, sent low byte first, followed by two zero bytes and
    // then the block's 60 picture bytes.
    Bytes block3 = {60, 0xB4, 0x07, 0, 0};
    block3.insert(block3.end(), picture + 180, picture + 240);
    Bytes block159 = {60, 0x44, 0x2C, 0, 0}; // 0x0700 + 9540
    block159.insert(block159.end(), picture + 9540, picture + 9600);

    return {
        {"identity read",
         [](TxFrame& f, const LinkAddress& a) { BuildReadParameters(f, a, IdentityParameterIds); },
         identity, 30},
        {"byte items", BuildReadByteItems, bytes, 34},
        {"word items", BuildReadWordItems, words, 35},
        {"double-word items",
         BuildReadDWordItems,
         {5, 0xB6, 0x00, 0xF4, 0x00, 0xF5, 0x00, 0xF7, 0x00, 0xFA, 0x00},
         36},
        {"test mode leave",
         [](TxFrame& f, const LinkAddress& a) { BuildTestMode(f, a, 3); },
         {1, 3, 0},
         37},
        {"marker read", BuildReadMemoryMarker, {2, 0xFE, 0x06, 0, 0}, 32},
        {"block read 3",
         [](TxFrame& f, const LinkAddress& a) { BuildReadMemoryBlock(f, a, 3); },
         {60, 0xB4, 0x07, 0, 0},
         32},
        {"block read 159",
         [](TxFrame& f, const LinkAddress& a) { BuildReadMemoryBlock(f, a, 159); },
         {60, 0x44, 0x2C, 0, 0},
         32},
        {"block write 3",
         [](TxFrame& f, const LinkAddress& a) { BuildWriteMemoryBlock(f, a, 3, picture); }, block3,
         33},
        {"block write 159",
         [](TxFrame& f, const LinkAddress& a) { BuildWriteMemoryBlock(f, a, 159, picture); },
         block159, 33},
        {"marker write user",
         [](TxFrame& f, const LinkAddress& a) { BuildWriteMemoryMarker(f, a, 200, 115); },
         {2, 0xFE, 0x06, 0, 0, 200, 115},
         33},
        {"marker write built-in",
         [](TxFrame& f, const LinkAddress& a) { BuildWriteMemoryMarker(f, a, 0, 0); },
         {2, 0xFE, 0x06, 0, 0, 0, 0},
         33},
    };
}

TEST(RequestBuilders, WholeFramesUnderAnyAddress) {
    LinkAddress other;
    other.SlaveAddress = 0x11;
    other.DeviceType = 0x07;
    other.DeviceNumber = 0xFE;
    for (const FrameCase& c : FrameCases()) {
        // Each builder runs under the default address and under one with every header field
        // changed.
        for (const LinkAddress& address : {LinkAddress{}, other}) {
            TxFrame frame;
            frame.Length = 300; // a frame left from before is overwritten
            c.build(frame, address);
            // Expected header is SlaveAddress, code, DeviceType, DeviceNumber in that order.
            Bytes expected = {address.SlaveAddress, c.code, address.DeviceType,
                              address.DeviceNumber};
            test::Append(expected, c.payload);
            EXPECT_EQ(Sent(frame), test::WithCrc(expected))
                << c.name << " at slave " << int(address.SlaveAddress);
        }
    }
}

// Echo keeps SlaveAddress but sends two zero bytes in place of DeviceType and DeviceNumber.
TEST(RequestBuilders, EchoCarriesNoDeviceBytes) {
    LinkAddress address;
    address.SlaveAddress = 0x21;
    address.DeviceType = 9;
    address.DeviceNumber = 4;
    TxFrame frame;
    BuildEcho(frame, address, 0xFF, 0x00);
    EXPECT_EQ(Sent(frame), test::WithCrc({0x21, 0x08, 0x00, 0x00, 0xFF, 0x00}));
}

// Refused arguments return false and must leave the earlier echo frame intact.
TEST(RequestBuilders, OutOfRangeArgumentsBuildNothing) {
    const LinkAddress address;
    TxFrame frame;
    BuildEcho(frame, address, 1, 2);
    const Bytes before = Sent(frame);

    uint8_t ids[256] = {};
    // Counts from 0 to 255 are accepted; 256 and -1 fall outside that range and are refused.
    EXPECT_FALSE(BuildReadParameters(frame, address, ids, 256));
    EXPECT_FALSE(BuildReadParameters(frame, address, ids, -1));
    EXPECT_FALSE(BuildReadParameters(frame, address, nullptr, 3));
    // Blocks outside 0..159 are refused by both the read and the write builder.
    for (int32_t block : {-1, 160, 255}) {
        EXPECT_FALSE(BuildReadMemoryBlock(frame, address, block)) << block;
        static const uint8_t picture[PictureImageSize] = {};
        EXPECT_FALSE(BuildWriteMemoryBlock(frame, address, block, picture)) << block;
    }
    EXPECT_EQ(Sent(frame), before);

    EXPECT_TRUE(BuildReadParameters(frame, address, ids, 255));
    // 255 IDs give 4 + 1 + 255 + 2 = 262 bytes.
    EXPECT_EQ(frame.Length, 262);
    EXPECT_TRUE(BuildReadParameters(frame, address, ids, 0));
    // Zero IDs still build a frame: the header, a count of 0 and the CRC.
    EXPECT_EQ(Sent(frame), test::WithCrc({0x06, 0x1E, 0x05, 0x02, 0x00}));
}

// WriteParameters: every setting equal to what the controller holds, so a
// case changes only what it names.
class WriteParametersBuild : public ::testing::Test {
protected:
    // Gives each write candidate a controller value of 100, 101 and so on in candidate order.
    void SetUp() override {
        int32_t value = 100;
        for (int32_t i = 0; i < WriteCandidateCount; ++i) {
            tables.ParameterList[WriteCandidateIds[i] - 1].value = value++;
        }
        // The 17 settings in member order repeat those values, which matches only if the members
        // follow the candidate order.
        settings = {100, 101, 102, 103, 104, 105, 106, 107, 108,
                    109, 110, 111, 112, 113, 114, 115, 116};
        // A stale length, to show that a build with nothing to send resets Length to 0.
        frame.Length = 55;
    }

    LiveTables tables;
    ParameterSettings settings;
    TxFrame frame;
    LinkAddress address;
};

TEST_F(WriteParametersBuild, NothingChangedSendsNothing) {
    EXPECT_EQ(BuildWriteParameters(frame, address, settings, tables), 0);
    EXPECT_EQ(frame.Length, 0);
}

// ID 6 holds 0 and SpeedUnit, the fifth setting, is changed to 1; exactly one parameter differing
// requires SpeedUnit to pair with ID 6.
TEST_F(WriteParametersBuild, OneChangedSetting) {
    tables.ParameterList[5].value = 0; // ID 6
    settings.SpeedUnit = 1;
    EXPECT_EQ(BuildWriteParameters(frame, address, settings, tables), 1);
    // The count byte 1, ID 6, then the value 1 as four little-endian bytes.
    EXPECT_EQ(Sent(frame),
              test::WithCrc({0x06, 0x1F, 0x05, 0x02, 0x01, 0x06, 0x01, 0x00, 0x00, 0x00}));
}

TEST_F(WriteParametersBuild, ValidFlagsAreNotConsulted) {
    // A parameter never read (flag 0, value 0) equal to its setting is not sent.
    tables.ParameterList[0] = {0, 0};
    settings.LCDBrightness = 0;
    EXPECT_EQ(BuildWriteParameters(frame, address, settings, tables), 0);
    // One read and valid but differing is sent.
    tables.ParameterList[1].valid = 1;
    // FuelTank, ID 2, differs, so it is sent as 0xFFFFFFFE, least significant byte first.
    settings.FuelTank = -2;
    EXPECT_EQ(BuildWriteParameters(frame, address, settings, tables), 1);
    EXPECT_EQ(Sent(frame),
              test::WithCrc({0x06, 0x1F, 0x05, 0x02, 0x01, 0x02, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(WriteParametersBuild, EverySettingInCandidateOrder) {
    ParameterSettings changed;
    int32_t ParameterSettings::*members[] = {&ParameterSettings::LCDBrightness,
                                             &ParameterSettings::FuelTank,
                                             &ParameterSettings::ServiceHour,
                                             &ParameterSettings::BeepOnOff,
                                             &ParameterSettings::SpeedUnit,
                                             &ParameterSettings::DistanceUnit,
                                             &ParameterSettings::PressureUnit,
                                             &ParameterSettings::VolumeUnit,
                                             &ParameterSettings::TemperatureUnit,
                                             &ParameterSettings::LanguageSelectSetting,
                                             &ParameterSettings::QuadAdjust,
                                             &ParameterSettings::MaxRPM,
                                             &ParameterSettings::MaxSpeed,
                                             &ParameterSettings::RecordGraphicTimeRange,
                                             &ParameterSettings::J1939_Device_Address,
                                             &ParameterSettings::J1939_Request,
                                             &ParameterSettings::J1939_Request_Time};
    Bytes expected = {0x06, 0x1F, 0x05, 0x02, 17};
    for (int32_t i = 0; i < WriteCandidateCount; ++i) {
        // Values such as 0x00010007 for i = 0 differ from every value SetUp stored, so all 17 are
        // sent.
        const int32_t value = 0x10000 * (i + 1) + 7;
        changed.*members[i] = value;
        expected.push_back(WriteCandidateIds[i]);
        test::AppendDWord(expected, static_cast<uint32_t>(value));
    }
    EXPECT_EQ(BuildWriteParameters(frame, address, changed, tables), 17);
    // 4 + 1 + 17 * 5 + 2 = 92 bytes.
    EXPECT_EQ(frame.Length, 92);
    EXPECT_EQ(Sent(frame), test::WithCrc(expected));
}

TEST_F(WriteParametersBuild, EngineHoursAreNeverWritten) {
    tables.ParameterList[3].value = 999; // ID 4
    tables.ParameterList[21].value = 5;  // ID 22: read-only as well
    // Changing IDs 4 and 22 sends nothing, so neither is among the write candidates.
    EXPECT_EQ(BuildWriteParameters(frame, address, settings, tables), 0);
}

} // namespace
} // namespace vx30
