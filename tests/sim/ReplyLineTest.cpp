#include "sim/ReplyLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vx30::sim {
namespace {

std::vector<uint8_t> Counting(int n, uint8_t from = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(from + i);
    }
    return bytes;
}

TEST(ReplyLine, BytesArriveAtTheLineRate) {
    ReplyLine line(3840);
    const std::vector<uint8_t> reply = Counting(8);
    ASSERT_TRUE(line.Queue(reply.data(), 8, 1000));
    // One byte every 260.4 us from 1000 us on; all eight by 3084 us.
    struct Case {
        int64_t now;
        int32_t due;
    } cases[] = {{0, 0},    {1000, 0}, {1260, 0}, {1261, 1},
                 {2000, 3}, {3083, 7}, {3084, 8}, {9000, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(line.DueCount(c.now), c.due) << c.now;
    }
    EXPECT_EQ(line.NextDueMicros(), 1261);
}

TEST(ReplyLine, RepliesQueueBehindEachOther) {
    ReplyLine line(3840);
    const std::vector<uint8_t> first = Counting(4, 0);
    const std::vector<uint8_t> second = Counting(4, 100);
    ASSERT_TRUE(line.Queue(first.data(), 4, 0));
    ASSERT_TRUE(line.Queue(second.data(), 4, 0)); // ready at once, but the line is busy
    uint8_t out[16] = {};
    EXPECT_EQ(line.Take(out, 16, 1042), 4);
    EXPECT_EQ(line.Take(out, 16, 1042 + 1041), 3);
    EXPECT_EQ(line.Take(out + 3, 16, 1042 + 1042), 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), second);
    EXPECT_EQ(line.Pending(), 0);
    EXPECT_EQ(line.NextDueMicros(), std::numeric_limits<int64_t>::max());
}

TEST(ReplyLine, IdleLineStartsAReplyWhenItIsReady) {
    ReplyLine line(3840);
    const std::vector<uint8_t> bytes = Counting(2);
    ASSERT_TRUE(line.Queue(bytes.data(), 2, 0));
    uint8_t out[4];
    EXPECT_EQ(line.Take(out, 4, 10000), 2);
    ASSERT_TRUE(line.Queue(bytes.data(), 2, 50000));
    EXPECT_EQ(line.DueCount(50260), 0);
    EXPECT_EQ(line.DueCount(50261), 1);
}

TEST(ReplyLine, WithoutPacingEverythingIsDueWhenReady) {
    ReplyLine line(0);
    const std::vector<uint8_t> bytes = Counting(300);
    ASSERT_TRUE(line.Queue(bytes.data(), 300, 500));
    EXPECT_EQ(line.DueCount(499), 0);
    EXPECT_EQ(line.DueCount(500), 300);
    std::vector<uint8_t> out(300);
    EXPECT_EQ(line.Take(out.data(), 100, 500), 100);
    EXPECT_EQ(line.Take(out.data() + 100, 300, 500), 200);
    EXPECT_EQ(out, bytes);
}

TEST(ReplyLine, FullLineRefusesAndCounts) {
    ReplyLine line(3840);
    const std::vector<uint8_t> big = Counting(ReplyLine::Capacity - 10);
    ASSERT_TRUE(line.Queue(big.data(), static_cast<int32_t>(big.size()), 0));
    const std::vector<uint8_t> more = Counting(11);
    EXPECT_FALSE(line.Queue(more.data(), 11, 0));
    EXPECT_EQ(line.Overruns(), 1u);
    EXPECT_TRUE(line.Queue(more.data(), 10, 0));
}

} // namespace
} // namespace vx30::sim
