#include "sim/RequestFramer.h"
#include "SimTestFrames.h"

#include <gtest/gtest.h>

namespace vx30::sim {
namespace {

using testing::Bytes;
using testing::WithCrc;

// Feeds chunks (bytes, time) and lists the frames that came out.
std::vector<Bytes> Frames(RequestFramer& framer,
                          const std::vector<std::pair<Bytes, int64_t>>& chunks) {
    std::vector<Bytes> frames;
    for (const auto& chunk : chunks) {
        int32_t offset = 0;
        const int32_t n = static_cast<int32_t>(chunk.first.size());
        do {
            offset += framer.Append(chunk.first.data() + offset, n - offset, chunk.second);
            const uint8_t* frame = nullptr;
            int32_t length = 0;
            while (framer.Next(frame, length)) {
                frames.emplace_back(frame, frame + length);
            }
        } while (offset < n);
    }
    return frames;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

const Bytes Poll = {0x06, 0x1E, 0x05, 0x02, 0x03, 0x16, 0x17, 0x1D, 0x69, 0xCC};
const Bytes Enter = {0x06, 0x25, 0x05, 0x02, 0x01, 0x02, 0x00, 0xE7, 0x2D};

TEST(RequestFramer, CutsTheStreamIntoRequests) {
    struct Case {
        const char* name;
        std::vector<std::pair<Bytes, int64_t>> chunks;
        std::vector<Bytes> frames;
    } cases[] = {
        {"two in one chunk", {{Join({Poll, Enter}), 0}}, {Poll, Enter}},
        {"split inside a frame",
         {{Bytes(Poll.begin(), Poll.begin() + 3), 0}, {Bytes(Poll.begin() + 3, Poll.end()), 5}},
         {Poll}},
        {"leading garbage", {{Join({{0x00, 0xFF, 0x06, 0x33}, Poll}), 0}}, {Poll}},
        {"bad crc then good",
         {{Join({Bytes(Enter.begin(), Enter.end() - 1), {0x00}, Poll}), 0}},
         {Poll}},
        {"other slave between",
         {{Join({Poll, WithCrc({7, 30, 5, 2, 1, 22}), Enter}), 0}},
         {Poll, Enter}},
        // Starts like a write of 200 parameters, then the line goes quiet; the
        // request that comes after the pause is not swallowed.
        {"stale false start", {{{0x06, 0x1F, 0x05, 0x02, 0xC8, 0x01}, 0}, {Poll, 250}}, {Poll}},
        {"stale short start", {{{0x06, 0x1E}, 0}, {Enter, 250}}, {Enter}},
    };
    for (const Case& c : cases) {
        RequestFramer framer(6);
        EXPECT_EQ(Frames(framer, c.chunks), c.frames) << c.name;
    }
}

TEST(RequestFramer, IncompleteFrameWaitsWithoutAPause) {
    RequestFramer framer(6);
    EXPECT_TRUE(Frames(framer, {{{0x06, 0x1F, 0x05, 0x02, 0xC8, 0x01}, 0}}).empty());
    // Within the pause the partial frame still counts, and it swallows what follows.
    EXPECT_TRUE(Frames(framer, {{Poll, 50}}).empty());
    EXPECT_EQ(framer.Buffered(), 16);
}

TEST(RequestFramer, LongestRequestFitsAndIsFound) {
    Bytes write = {6, 31, 5, 2, 255};
    for (int i = 0; i < 255; ++i) {
        write.insert(write.end(), {static_cast<uint8_t>(1 + i % 32), 1, 2, 3, 4});
    }
    write = WithCrc(write);
    ASSERT_EQ(static_cast<int32_t>(write.size()), LongestRequest);
    RequestFramer framer(6);
    const Bytes noise(900, 0x06); // many false starts ahead of it
    EXPECT_EQ(Frames(framer, {{Join({noise, write}), 0}}), std::vector<Bytes>({write}));
}

} // namespace
} // namespace vx30::sim
