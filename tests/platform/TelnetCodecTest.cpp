#include "platform/TelnetCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vx30 {
namespace {

using namespace telnet;
using Bytes = std::vector<uint8_t>;

struct Heard final : TelnetListener {
    std::vector<std::pair<uint8_t, uint8_t>> Options;
    std::vector<Bytes> Subs;
    void OptionReceived(uint8_t verb, uint8_t option) override {
        Options.emplace_back(verb, option);
    }
    void SubnegotiationReceived(const uint8_t* bytes, int32_t n) override {
        Subs.emplace_back(bytes, bytes + n);
    }
};

// Feeds stream cut into pieces of piece bytes, the way reads deliver it.
Bytes Decode(const Bytes& stream, size_t piece, Heard& heard) {
    TelnetDecoder decoder;
    Bytes data;
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t n = std::min(piece, stream.size() - at);
        decoder.Feed(stream.data() + at, static_cast<int32_t>(n), data, heard);
    }
    return data;
}

struct Stream {
    const char* Case;
    Bytes Wire;
    Bytes Data;
    size_t OptionCount;
    size_t SubCount;
};

class TelnetStreamTest : public ::testing::TestWithParam<Stream> {};

// Every cut of the stream gives the same data and the same commands:
// a sequence split across reads is put together again.
TEST_P(TelnetStreamTest, SameResultForEveryCut) {
    const Stream& c = GetParam();
    for (size_t piece = 1; piece <= c.Wire.size(); ++piece) {
        Heard heard;
        EXPECT_EQ(Decode(c.Wire, piece, heard), c.Data) << "pieces of " << piece;
        EXPECT_EQ(heard.Options.size(), c.OptionCount) << "pieces of " << piece;
        EXPECT_EQ(heard.Subs.size(), c.SubCount) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TelnetStreamTest,
    ::testing::Values(
        Stream{"PlainData", {0x06, 0x22, 0x00, 0x41}, {0x06, 0x22, 0x00, 0x41}, 0, 0},
        Stream{"DoubledFF", {0x01, Iac, Iac, 0x02, Iac, Iac}, {0x01, Iac, 0x02, Iac}, 0, 0},
        Stream{"RunOfFF", {Iac, Iac, Iac, Iac, Iac, Iac}, {Iac, Iac, Iac}, 0, 0},
        Stream{"OptionBetweenData", {0x10, Iac, Will, Binary, 0x11}, {0x10, 0x11}, 1, 0},
        Stream{"Subnegotiation",
               {0x01, Iac, Sb, ComPortOption, 101, 0, 0, 0x96, 0, Iac, Se, 0x02},
               {0x01, 0x02},
               0,
               1},
        Stream{"FFInsideSubnegotiation",
               {Iac, Sb, ComPortOption, 101, Iac, Iac, 0, 0, 0, Iac, Se, 0x07},
               {0x07},
               0,
               1},
        Stream{"NopIsDropped", {0x01, Iac, 241, 0x02}, {0x01, 0x02}, 0, 0}),
    [](const auto& row) { return std::string(row.param.Case); });

TEST(TelnetDecoder, SubnegotiationValueKeepsItsFF) {
    Heard heard;
    Decode({Iac, Sb, ComPortOption, 101, Iac, Iac, 0x01, Iac, Se}, 2, heard);
    ASSERT_EQ(heard.Subs.size(), 1u);
    EXPECT_EQ(heard.Subs[0], (Bytes{ComPortOption, 101, Iac, 0x01}));
}

TEST(TelnetDecoder, OverlongSubnegotiationIsCutNotOverflowed) {
    Bytes wire{Iac, Sb, ComPortOption};
    wire.insert(wire.end(), 500, 0x55);
    wire.insert(wire.end(), {Iac, Se, 0x09});
    Heard heard;
    EXPECT_EQ(Decode(wire, 7, heard), Bytes{0x09});
    ASSERT_EQ(heard.Subs.size(), 1u);
    EXPECT_EQ(heard.Subs[0].size(), static_cast<size_t>(TelnetDecoder::SubnegotiationLimit));
}

TEST(TelnetEncoder, DataRoundTripsEveryByteValue) {
    Bytes data;
    for (int i = 0; i < 256; ++i) {
        data.push_back(static_cast<uint8_t>(i));
        data.push_back(Iac);
    }
    Bytes wire;
    AppendTelnetData(data.data(), static_cast<int32_t>(data.size()), wire);
    EXPECT_EQ(wire.size(), data.size() + 257); // one extra byte per 0xFF
    Heard heard;
    EXPECT_EQ(Decode(wire, 3, heard), data);
    EXPECT_TRUE(heard.Options.empty());
}

TEST(TelnetEncoder, SubnegotiationDoublesFFInItsValue) {
    const uint8_t value[] = {1, 0, 0, Iac, 0};
    Bytes wire;
    AppendTelnetSubnegotiation(ComPortOption, value, sizeof value, wire);
    EXPECT_EQ(wire, (Bytes{Iac, Sb, ComPortOption, 1, 0, 0, Iac, Iac, 0, Iac, Se}));
}

} // namespace
} // namespace vx30
