#include "ReplyBytes.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyLength.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

namespace vx30 {
namespace {

using test::Bytes;

TEST(ReplyLength, FollowsTheCodeAndCount) {
    struct Case {
        uint8_t code, count;
        int32_t length;
    } cases[] = {
        {8, 0x12, 8},    {30, 3, 22}, {30, 32, 167}, {31, 17, 7},
        {32, 60, 71},    {32, 2, 13}, {33, 60, 11},  {34, 35, 112},
        {35, 24, 103},   {36, 5, 37}, {37, 1, 9},    {38, 100, 1207},
        {38, 101, 1219}, {38, 0, 7},  {39, 0, 127},  {30, 255, 1282},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyLength(c.code, c.count), c.length) << int(c.code) << "/" << int(c.count);
    }
}

TEST(ReplyLength, EveryOtherCodeIsNoReply) {
    for (int code = 0; code < 256; ++code) {
        if (code == 8 || (code >= 30 && code <= 39)) {
            continue;
        }
        EXPECT_EQ(ReplyLength(static_cast<uint8_t>(code), 3), NotAReply) << code;
    }
}

Bytes Echo1234() {
    return {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};
}

Bytes PollParametersReply() {
    Bytes payload = {3};
    for (uint8_t id : {22, 23, 29}) {
        payload.push_back(id);
        test::AppendDWord(payload, 0x01020300u + id);
    }
    return test::Reply(FunctionCode::ReadParameters, payload);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        test::Append(all, part);
    }
    return all;
}

struct StreamCase {
    std::string name;
    LinkAddress address;
    Bytes stream;
    std::vector<std::pair<int32_t, int32_t>> frames; // offset in the stream, length
    int32_t bytesLeft;                               // -1: not checked
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<StreamCase> StreamCases() {
    Bytes wrongType = {0x06, 0x1E, 0x05, 0x02, 0x03, 22, 1, 1, 1, 1,
                       23,   1,    1,    1,    1,    29, 1, 1, 1, 1};
    wrongType = test::WithCrc(wrongType);
    Bytes partialEcho = Echo1234();
    partialEcho.pop_back();
    Bytes badCrc = Echo1234();
    badCrc[7] = 0xCC;
    Bytes zeroDevicesNoEcho = test::WithCrc({0x06, 0x22, 0x00, 0x00, 0x01, 0x10, 0x00, 0x05});
    Bytes adtc100 = {100};
    for (int r = 1; r <= 100; ++r) {
        adtc100.push_back(static_cast<uint8_t>(r));
        adtc100.insert(adtc100.end(), 11, static_cast<uint8_t>(r + 7));
    }
    Bytes unsolicited(121, 0x5A); // 4 header + 121 + 2 CRC = 127
    LinkAddress otherSlave;
    otherSlave.SlaveAddress = 7;
    LinkAddress otherDevice;
    otherDevice.DeviceType = 9;
    otherDevice.DeviceNumber = 4;

    return {
        {"echo", {}, Echo1234(), {{0, 8}}, 0},
        {"partial echo waits", {}, partialEcho, {}, 7},
        {"parameters reply", {}, PollParametersReply(), {{0, 22}}, 0},
        {"wrong device type", {}, wrongType, {}, -1},
        {"leading garbage",
         {},
         Concat({{0x00, 0xFF, 0x06, 0x33}, PollParametersReply()}),
         {{4, 22}},
         0},
        {"hundred ADTC records", {}, test::Reply(FunctionCode::ReadAdtc, adtc100), {{0, 1207}}, 0},
        {"code 39 is framed",
         {},
         test::Reply(FunctionCode::Unsolicited, unsolicited),
         {{0, 127}},
         0},
        {"echo under any device", otherDevice, Echo1234(), {{0, 8}}, 0},
        {"zero device bytes only for echo", {}, zeroDevicesNoEcho, {}, -1},
        {"bad CRC then a good reply", {}, Concat({badCrc, Echo1234()}), {{8, 8}}, 0},
        {"unknown code then a good reply",
         {},
         Concat({test::Reply(0x50, {0, 0, 0}), Echo1234()}),
         {{9, 8}},
         0},
        {"replies back to back",
         {},
         Concat({Echo1234(), PollParametersReply(), Echo1234()}),
         {{0, 8}, {8, 22}, {30, 8}},
         0},
        {"another slave address", otherSlave, Echo1234(), {}, -1},
        {"short noise stays", {}, {0x01, 0x02, 0x03}, {}, 3},
    };
}

// Every case, placed at positions that make it wrap around the ring's end,
// and delivered whole or one byte at a time.
class FramingStream : public ::testing::TestWithParam<StreamCase> {};

void ExpectFrames(const StreamCase& c, int32_t start, const std::vector<test::Framed>& framed) {
    ASSERT_EQ(framed.size(), c.frames.size()) << "start " << start;
    for (size_t i = 0; i < framed.size(); ++i) {
        EXPECT_EQ(framed[i].start, RingPositionPlus(start, c.frames[i].first)) << "start " << start;
        EXPECT_EQ(framed[i].length, c.frames[i].second) << "start " << start;
    }
}

TEST_P(FramingStream, WholeAtAnyPosition) {
    const StreamCase& c = GetParam();
    for (int32_t start : {0, 100, 2040, 2046, 2047}) {
        RxRing ring;
        test::PlaceAt(ring, start, c.stream);
        int32_t step = 0;
        ExpectFrames(c, start, test::FrameAll(ring, step, c.address));
        if (c.bytesLeft >= 0) {
            EXPECT_EQ(ring.Count, c.bytesLeft) << "start " << start;
        }
    }
}

TEST_P(FramingStream, ByteByByte) {
    const StreamCase& c = GetParam();
    RxRing ring;
    test::PlaceAt(ring, 2045, {});
    int32_t step = 0;
    std::vector<test::Framed> framed;
    for (uint8_t byte : c.stream) {
        RingAppend(ring, &byte, 1);
        for (const test::Framed& f : test::FrameAll(ring, step, c.address)) {
            framed.push_back(f);
        }
    }
    ExpectFrames(c, 2045, framed);
    if (c.bytesLeft >= 0) {
        EXPECT_EQ(ring.Count, c.bytesLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FramingStream, ::testing::ValuesIn(StreamCases()),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST(FrameStep, PartialFrameWaitsInStepTwo) {
    RxRing ring;
    const Bytes echo = Echo1234();
    test::PlaceAt(ring, 0, Bytes(echo.begin(), echo.end() - 1));
    int32_t step = 0;
    EXPECT_FALSE(FrameStep(step, ring, {}));
    EXPECT_EQ(step, DecodeSteps::Body);
    EXPECT_EQ(ring.FrameLength, 8);
    EXPECT_FALSE(FrameStep(step, ring, {}));
    EXPECT_EQ(ring.Count, 7);

    RingAppend(ring, &echo.back(), 1);
    EXPECT_TRUE(FrameStep(step, ring, {}));
    EXPECT_EQ(step, DecodeSteps::Complete);
    EXPECT_EQ(ring.ReadPosition, 0);
}

TEST(FrameStep, LeadingGarbageGoesByteByByte) {
    RxRing ring;
    test::PlaceAt(ring, 0, Concat({{0x00, 0xFF, 0x06, 0x33}, PollParametersReply()}));
    int32_t step = 0;

    // 00 and FF are skipped in the hunt; the first 06 fails its header test.
    EXPECT_TRUE(FrameStep(step, ring, {}));
    EXPECT_EQ(step, DecodeSteps::Hunt);
    EXPECT_EQ(ring.ReadPosition, 3);
    EXPECT_EQ(ring.FrameLength, 0);

    // 33 is skipped; the second 06 starts the reply.
    EXPECT_TRUE(FrameStep(step, ring, {}));
    EXPECT_EQ(step, DecodeSteps::Complete);
    EXPECT_EQ(ring.ReadPosition, 4);
    EXPECT_EQ(ring.FrameLength, 22);
}

TEST(FrameStep, HeaderDecidesAtOnce) {
    struct Case {
        Bytes start;
        bool accepted;
        int32_t length;
    } cases[] = {
        {{0x06, 0x1E, 0x85, 0x02, 0x03}, true, 22},   {{0x06, 0x1E, 0x05, 0x02, 0x03}, false, 0},
        {{0x06, 0x26, 0x85, 0x02, 0x64}, true, 1207}, {{0x06, 0x26, 0x85, 0x02, 0x65}, false, 0},
        {{0x06, 0x1E, 0x85, 0x02, 0xF2}, false, 0}, // 1217 bytes
        {{0x06, 0x1E, 0x85, 0x02, 0xF0}, true, 1207}, {{0x06, 0x20, 0x85, 0x02, 0xFF}, true, 266},
        {{0x06, 0x1E, 0x85, 0x03, 0x03}, false, 0},   {{0x06, 0x08, 0x00, 0x00, 0x77}, true, 8},
        {{0x06, 0x25, 0x00, 0x00, 0x01}, false, 0},   {{0x06, 0x28, 0x85, 0x02, 0x01}, false, 0},
    };
    for (const Case& c : cases) {
        RxRing ring;
        Bytes bytes = c.start;
        bytes.resize(7, 0x00); // enough for the hunt, far from a whole frame
        test::PlaceAt(ring, 2046, bytes);
        int32_t step = 0;
        EXPECT_EQ(FrameStep(step, ring, {}), !c.accepted) << testing::PrintToString(c.start);
        EXPECT_EQ(step, c.accepted ? DecodeSteps::Body : DecodeSteps::Hunt);
        EXPECT_EQ(ring.FrameLength, c.length);
        EXPECT_EQ(ring.ReadPosition, c.accepted ? 2046 : 2047);
        EXPECT_EQ(ring.Count, c.accepted ? 7 : 6);
    }
}

TEST(FrameStep, CompleteReplyWaitsAndStrayStepsStop) {
    RxRing ring;
    test::PlaceAt(ring, 0, Echo1234());
    int32_t step = DecodeSteps::Complete;
    EXPECT_TRUE(FrameStep(step, ring, {}));
    EXPECT_EQ(step, DecodeSteps::Complete);
    EXPECT_EQ(ring.Count, 8);

    for (int32_t stray : {-1, 4, 99}) {
        step = stray;
        EXPECT_FALSE(FrameStep(step, ring, {}));
        EXPECT_EQ(step, stray);
        EXPECT_EQ(ring.Count, 8);
    }
}

TEST(FrameStep, BadCrcDropsOneByteOnly) {
    RxRing ring;
    Bytes echo = Echo1234();
    std::swap(echo[6], echo[7]);
    test::PlaceAt(ring, 2047, echo);
    int32_t step = 0;
    EXPECT_TRUE(FrameStep(step, ring, {}));
    EXPECT_EQ(step, DecodeSteps::Hunt);
    EXPECT_EQ(ring.ReadPosition, 0);
    EXPECT_EQ(ring.Count, 7);
    EXPECT_EQ(ring.FrameLength, 0);
}

TEST(FrameStep, FullRingOfNoiseEmptiesWithoutAFrame) {
    RxRing ring;
    Bytes noise(RxRingSize);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<uint8_t>(i % 3 == 0 ? 0x06 : i * 7);
    }
    test::PlaceAt(ring, 1000, noise);
    ASSERT_EQ(ring.Count, RxRingSize);
    int32_t step = 0;
    EXPECT_TRUE(test::FrameAll(ring, step, {}).empty());
    EXPECT_LT(ring.Count, MinReplyLength);
}

} // namespace
} // namespace vx30
