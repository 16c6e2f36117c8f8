#include "sim/SimulatedPort.h"
#include "SimTestFrames.h"
#include "serial/RxRingOps.h"
#include "serial/SerialPoll.h"

#include <gtest/gtest.h>

#include <climits>

namespace vx30::sim {
namespace {

using testing::Bytes;
using testing::ItemRequest;
using testing::WithCrc;

void PutFrame(TxFrame& frame, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        frame.Bytes[i] = bytes[i];
    }
    frame.Length = static_cast<int32_t>(bytes.size());
}

Bytes RingBytes(const RxRing& ring) {
    Bytes bytes;
    for (int32_t k = 0; k < ring.Count; ++k) {
        bytes.push_back(RingByte(ring, k));
    }
    return bytes;
}

// The program's side: a poll every tick on the port, as the supervisor does.
class SimulatedLink : public ::testing::Test {
protected:
    SimulatedLink() : port(model, clock) {}

    void Tick(int32_t ms = 10) {
        clock.Advance(ms);
        SerialPoll(port, ring, frame);
    }

    ControllerModel model;
    ManualClock clock;
    SimulatedPort port;
    RxRing ring;
    TxFrame frame;
};

const Bytes Echo = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};

TEST_F(SimulatedLink, EchoArrivesAfterBothWaysOnTheLine) {
    PutFrame(frame, Echo);
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    EXPECT_EQ(frame.Length, 0);
    EXPECT_EQ(model.Counts().Requests[8], 1u);
    // 8 bytes out (2084 us), then 8 bytes back at 260.4 us each.
    struct Case {
        int32_t atMs;
        int32_t count;
    } cases[] = {{2, 0}, {3, 3}, {4, 7}, {5, 8}, {50, 8}};
    for (const Case& c : cases) {
        clock.SetMilliseconds(c.atMs);
        ASSERT_TRUE(SerialPoll(port, ring, frame));
        EXPECT_EQ(ring.Count, c.count) << c.atMs;
    }
    EXPECT_EQ(RingBytes(ring), Echo);
    EXPECT_EQ(ring.DataArrived, 1);
}

TEST_F(SimulatedLink, LatencyDelaysTheReply) {
    model.Faults().LatencyMs = 100;
    PutFrame(frame, Echo);
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    clock.SetMilliseconds(102);
    SerialPoll(port, ring, frame);
    EXPECT_EQ(ring.Count, 0);
    clock.SetMilliseconds(105);
    SerialPoll(port, ring, frame);
    EXPECT_EQ(ring.Count, 8);
}

TEST_F(SimulatedLink, WithoutPacingTheReplyIsThereAtOnce) {
    SimulatedPort fast(model, clock, 0);
    PutFrame(frame, Echo);
    ASSERT_TRUE(SerialPoll(fast, ring, frame));
    EXPECT_EQ(RingBytes(ring), Echo);
}

TEST_F(SimulatedLink, NextFrameWaitsWhileTheRequestIsStillLeaving) {
    PutFrame(frame, ItemRequest(34, testing::ByteItemSpns())); // 77 bytes: 20.1 ms
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    EXPECT_EQ(port.WriteCalls(), 1u);
    PutFrame(frame, Echo);
    Tick(10);
    EXPECT_EQ(port.WriteCalls(), 1u);
    EXPECT_EQ(frame.Length, 8);
    Tick(11);
    EXPECT_EQ(port.WriteCalls(), 2u);
    EXPECT_EQ(frame.Length, 0);
    // The byte items reply (112 bytes, 29.2 ms) comes first, then the echo.
    for (int i = 0; i < 10; ++i) {
        Tick(10);
    }
    ASSERT_EQ(ring.Count, 112 + 8);
    EXPECT_EQ(RingByte(ring, 1), 34);
    EXPECT_EQ(RingByte(ring, 112 + 1), 8);
}

TEST_F(SimulatedLink, ClockWrapDoesNotStallTheLine) {
    clock.SetMilliseconds(INT32_MAX - 1);
    SimulatedPort wrapping(model, clock);
    PutFrame(frame, Echo);
    ASSERT_TRUE(SerialPoll(wrapping, ring, frame));
    // Past the wrap; set directly, as ManualClock::Advance adds with a sign.
    clock.SetMilliseconds(static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX - 1) + 10u));
    ASSERT_TRUE(SerialPoll(wrapping, ring, frame));
    EXPECT_EQ(RingBytes(ring), Echo);
}

TEST_F(SimulatedLink, VanishedDeviceFailsThePollWhichCloses) {
    port.SetVanished(true);
    PutFrame(frame, Echo);
    EXPECT_FALSE(SerialPoll(port, ring, frame));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(frame.Length, 8);
    port.SetVanished(false);
    EXPECT_FALSE(SerialPoll(port, ring, frame));
    EXPECT_EQ(model.Counts().Requests[8], 0u);
}

TEST_F(SimulatedLink, ReopenedPortHasLostWhatCameWhileClosed) {
    PutFrame(frame, Echo);
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    port.Close();
    clock.Advance(20);
    port.Reopen();
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    EXPECT_EQ(ring.Count, 0);
    PutFrame(frame, Echo);
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    clock.Advance(10);
    ASSERT_TRUE(SerialPoll(port, ring, frame));
    EXPECT_EQ(RingBytes(ring), Echo);
}

TEST_F(SimulatedLink, ReceiveBufferOverflowLosesTheExcess) {
    SimulatedPort fast(model, clock, 0);
    const Bytes read = WithCrc({6, 32, 5, 2, 255, 0x00, 0x07, 0, 0}); // 266-byte replies
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(fast.Write(read.data(), static_cast<int32_t>(read.size())));
    }
    SerialQueueStatus status;
    ASSERT_TRUE(fast.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, SimulatedPort::InputCapacity);
    EXPECT_EQ(fast.LostBytes(), 20u * 266 - SimulatedPort::InputCapacity);
    // A poll now sees a flood and throws it away.
    EXPECT_TRUE(SerialPoll(fast, ring, frame));
    EXPECT_EQ(ring.Count, 0);
    ASSERT_TRUE(fast.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 0);
}

TEST_F(SimulatedLink, EngineMovesOnThePortsClock) {
    const Bytes dwords = ItemRequest(36, testing::DWordItemSpns());
    uint32_t hoursBefore = 0;
    ASSERT_TRUE(model.Engine().Find(247, 4, hoursBefore));
    PutFrame(frame, dwords);
    SerialPoll(port, ring, frame);
    clock.Advance(30 * 60 * 1000); // half an hour
    PutFrame(frame, dwords);
    SerialPoll(port, ring, frame);
    uint32_t hoursAfter = 0;
    ASSERT_TRUE(model.Engine().Find(247, 4, hoursAfter));
    EXPECT_EQ(hoursAfter - hoursBefore, 10u); // 0.5 h at 0.05 h a unit
}

} // namespace
} // namespace vx30::sim
