/*
 * Drives SerialPoll, SerialRead and SerialWrite through a scripted SerialDevice. As these tests
 * expect, a poll first asks the queue status and sends a pending TxFrame only when the output
 * queue is empty, clearing its Length once sent. It then asks the status again and reads up to 256
 * queued bytes into the RxRing, raising DataArrived, or purges the input when more are queued. Any
 * device failure closes the device once and returns false. A closed device makes every later call
 * return false without touching it.
 */
#include "serial/SerialPoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx30 {
namespace {

// A device whose queues and failures the test sets by hand.
class FakeDevice final : public SerialDevice {
public:
    bool open = true;
    int32_t outputQueued = 0;
    std::vector<uint8_t> input;
    std::vector<std::vector<uint8_t>> writes;
    int statusCalls = 0;
    int failStatusAtCall = 0; // 1-based; 0 never
    bool failWrite = false;
    bool failRead = false;
    bool failPurge = false;
    int purges = 0;
    int closes = 0;

    bool IsOpen() const override { return open; }

    // The counter rises before the failure check, so failStatusAtCall picks exactly which call
    // fails. The input queue size is whatever input still holds.
    bool QueueStatus(SerialQueueStatus& status) override {
        ++statusCalls;
        if (statusCalls == failStatusAtCall) {
            return false;
        }
        status.OutputQueued = outputQueued;
        status.InputQueued = static_cast<int32_t>(input.size());
        return true;
    }

    bool Write(const uint8_t* bytes, int32_t n) override {
        if (failWrite) {
            return false;
        }
        // Each write is kept as its own vector, so tests can count calls and compare bytes.
        writes.emplace_back(bytes, bytes + n);
        return true;
    }

    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        // Zeroed first, so a failed read reports nothing received. Otherwise bytes leave input
        // from the front, up to n, and fewer if input runs out.
        received = 0;
        if (failRead) {
            return false;
        }
        while (received < n && !input.empty()) {
            buffer[received++] = input.front();
            input.erase(input.begin());
        }
        return true;
    }

    bool PurgeInput() override {
        // Counted before the failure check, so a failed purge still shows as one purge.
        ++purges;
        if (failPurge) {
            return false;
        }
        input.clear();
        return true;
    }

    void Close() override {
        ++closes;
        // Clearing open makes IsOpen false, which is how tests see that a later poll leaves the
        // device alone.
        open = false;
    }
};

// The bytes must fit in frame.Bytes, because nothing here checks TxFrameCapacity.
void PutFrame(TxFrame& frame, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        frame.Bytes[i] = bytes[i];
    }
    frame.Length = static_cast<int32_t>(bytes.size());
}

// Byte i holds i, so a test can check the last ring byte by its index.
std::vector<uint8_t> Counting(int n) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    return bytes;
}

TEST(SerialPoll, FrameWaitsForAnEmptyOutputQueueAndGoesOutOnce) {
    FakeDevice device;
    RxRing ring;
    TxFrame frame;
    const std::vector<uint8_t> echo = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};
    PutFrame(frame, echo);

    // With three bytes still in the output queue, the poll succeeds but writes nothing and keeps
    // Length at 8.
    device.outputQueued = 3;
    EXPECT_TRUE(SerialPoll(device, ring, frame));
    EXPECT_TRUE(device.writes.empty());
    EXPECT_EQ(frame.Length, 8);

    device.outputQueued = 0;
    EXPECT_TRUE(SerialPoll(device, ring, frame));
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes[0], echo);
    EXPECT_EQ(frame.Length, 0);

    // Length 0 marks the frame as sent, so this poll has nothing to write.
    EXPECT_TRUE(SerialPoll(device, ring, frame));
    EXPECT_EQ(device.writes.size(), 1u);
}

// The limit is 256: up to 256 queued bytes land in the ring with DataArrived set, while 257 or
// more are purged and the ring stays empty. In every case input ends empty and the device stays
// open.
TEST(SerialPoll, ReadsUpTo256AndDiscardsAFlood) {
    struct Case {
        int queued;
        bool purged;
        int32_t ringCount;
        uint8_t arrived;
    } cases[] = {{0, false, 0, 0},
                 {1, false, 1, 1},
                 {256, false, 256, 1},
                 {257, true, 0, 0},
                 {300, true, 0, 0}};
    for (const Case& c : cases) {
        FakeDevice device;
        RxRing ring;
        TxFrame frame;
        device.input = Counting(c.queued);
        EXPECT_TRUE(SerialPoll(device, ring, frame)) << c.queued;
        EXPECT_EQ(device.purges, c.purged ? 1 : 0) << c.queued;
        EXPECT_TRUE(device.input.empty()) << c.queued;
        EXPECT_EQ(ring.Count, c.ringCount) << c.queued;
        EXPECT_EQ(ring.DataArrived, c.arrived) << c.queued;
        EXPECT_TRUE(device.open);
        if (c.ringCount > 0) {
            // Counting bytes land in order from Data[0], so the last one holds ringCount - 1.
            EXPECT_EQ(ring.Data[c.ringCount - 1], static_cast<uint8_t>(c.ringCount - 1));
        }
    }
}

// Each case fails one step. The first status fails before the write, and the second status fails
// after it. Five queued bytes make a read happen, and 300 queued bytes exceed 256 so the purge is
// reached. Every case ends with exactly one close and an untouched ring.
TEST(SerialPoll, EveryFailureClosesTheDevice) {
    struct Case {
        const char* name;
        int failStatusAtCall;
        bool failWrite;
        bool failRead;
        bool failPurge;
        int queued;
    } cases[] = {
        {"first status", 1, false, false, false, 5},  {"write", 0, true, false, false, 5},
        {"second status", 2, false, false, false, 5}, {"read", 0, false, true, false, 5},
        {"purge", 0, false, false, true, 300},
    };
    for (const Case& c : cases) {
        FakeDevice device;
        RxRing ring;
        TxFrame frame;
        PutFrame(frame, {1, 2, 3});
        device.failStatusAtCall = c.failStatusAtCall;
        device.failWrite = c.failWrite;
        device.failRead = c.failRead;
        device.failPurge = c.failPurge;
        device.input = Counting(c.queued);

        EXPECT_FALSE(SerialPoll(device, ring, frame)) << c.name;
        EXPECT_FALSE(device.open) << c.name;
        EXPECT_EQ(device.closes, 1) << c.name;
        EXPECT_EQ(ring.Count, 0) << c.name;
        EXPECT_EQ(ring.DataArrived, 0) << c.name;

        // Closed: the next poll touches nothing.
        const int statusCalls = device.statusCalls;
        // The status call count stays the same, so the closed device is not queried at all.
        EXPECT_FALSE(SerialPoll(device, ring, frame)) << c.name;
        EXPECT_EQ(device.statusCalls, statusCalls) << c.name;
    }
}

// A failed write closes the device but keeps Length at 2 instead of clearing it.
TEST(SerialPoll, FailedWriteKeepsTheFrame) {
    FakeDevice device;
    RxRing ring;
    TxFrame frame;
    PutFrame(frame, {9, 9});
    device.failWrite = true;
    EXPECT_FALSE(SerialPoll(device, ring, frame));
    EXPECT_EQ(frame.Length, 2);
}

// An impossible Length is dropped without any write, and the poll returns false. The device stays
// open, unlike with a device failure.
TEST(SerialPoll, LengthBeyondTheBufferIsDroppedNotSent) {
    FakeDevice device;
    RxRing ring;
    TxFrame frame;
    frame.Length = TxFrameCapacity + 1;
    EXPECT_FALSE(SerialPoll(device, ring, frame));
    EXPECT_TRUE(device.writes.empty());
    EXPECT_EQ(frame.Length, 0);
    EXPECT_TRUE(device.open);
}

// Writing and reading happen in the same poll, with one status call before the write and one
// before the read.
TEST(SerialPoll, ReplyInTheSameTickLandsInTheRing) {
    FakeDevice device;
    RxRing ring;
    TxFrame frame;
    PutFrame(frame, {6, 8, 0, 0, 1, 2, 0, 0});
    device.input = {6, 8, 0, 0};
    EXPECT_TRUE(SerialPoll(device, ring, frame));
    EXPECT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(ring.Count, 4);
    EXPECT_EQ(ring.DataArrived, 1);
    EXPECT_EQ(device.statusCalls, 2);
}

// SerialRead appends but leaves DataArrived at 0. A flood of 257 is purged and keeps the 10 bytes
// already in the ring. A failed read closes the device, and the next read returns false.
TEST(SerialRead, AppendsWithoutTheArrivalFlag) {
    FakeDevice device;
    RxRing ring;
    device.input = Counting(10);
    EXPECT_TRUE(SerialRead(device, ring));
    EXPECT_EQ(ring.Count, 10);
    EXPECT_EQ(ring.DataArrived, 0);

    device.input = Counting(257);
    EXPECT_TRUE(SerialRead(device, ring));
    EXPECT_EQ(ring.Count, 10);
    EXPECT_EQ(device.purges, 1);

    device.failRead = true;
    device.input = Counting(3);
    EXPECT_FALSE(SerialRead(device, ring));
    EXPECT_FALSE(device.open);
    EXPECT_FALSE(SerialRead(device, ring));
}

// SerialWrite asks the status once, before writing. A status or write failure closes the device,
// and a status failure stops the write. A device already closed gets no status call.
TEST(SerialWrite, TestsStatusFirstAndClosesOnFailure) {
    const uint8_t bytes[3] = {1, 2, 3};
    {
        FakeDevice device;
        EXPECT_TRUE(SerialWrite(device, bytes, 3));
        ASSERT_EQ(device.writes.size(), 1u);
        EXPECT_EQ(device.writes[0], std::vector<uint8_t>({1, 2, 3}));
        EXPECT_EQ(device.statusCalls, 1);
    }
    {
        FakeDevice device;
        device.failStatusAtCall = 1;
        EXPECT_FALSE(SerialWrite(device, bytes, 3));
        EXPECT_TRUE(device.writes.empty());
        EXPECT_FALSE(device.open);
    }
    {
        FakeDevice device;
        device.failWrite = true;
        EXPECT_FALSE(SerialWrite(device, bytes, 3));
        EXPECT_FALSE(device.open);
    }
    {
        FakeDevice device;
        device.open = false;
        EXPECT_FALSE(SerialWrite(device, bytes, 3));
        EXPECT_EQ(device.statusCalls, 0);
    }
}

} // namespace
} // namespace vx30
