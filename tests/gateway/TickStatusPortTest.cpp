#include "gateway/TickStatusPort.h"
#include "serial/SerialPoll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace vx30::gateway {
namespace {

// A controller end of a pseudo-terminal and the gateway's port on the
// other, wrapped as the gateway wraps it.
class TickStatusPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        SerialSettingTexts texts;
        texts.PortName = ptsname(master_);
        ASSERT_TRUE(port_.Open(texts));
        device_.Attach(port_, frame_);
    }
    void TearDown() override {
        if (master_ >= 0) {
            ::close(master_);
        }
    }

    // What one poll() of the port sees now.
    short Events() {
        pollfd polled{device_.Descriptor(), POLLIN, 0};
        return ::poll(&polled, 1, 0) > 0 ? polled.revents : 0;
    }

    void Send(const char* bytes, size_t n) {
        ASSERT_EQ(::write(master_, bytes, n), static_cast<ssize_t>(n));
        // The line discipline hands the bytes on in its own time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while ((Events() & POLLIN) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int master_ = -1;
    LinePort port_;
    TxFrame frame_;
    TickStatusPort device_;
};

TEST_F(TickStatusPortTest, InputIsSeenInTheTickWhosePollSawIt) {
    SerialQueueStatus status;
    device_.NewTick(Events());
    ASSERT_TRUE(device_.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 0);

    Send("\x06\x22\x01", 3);
    // The tick's poll came before the bytes: they wait for the next tick.
    ASSERT_TRUE(device_.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 0);

    device_.NewTick(Events());
    ASSERT_TRUE(device_.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 3);
    RxRing ring;
    ASSERT_TRUE(SerialRead(device_, ring));
    EXPECT_EQ(ring.Count, 3);
    // After the read the count is asked again: the queue is empty.
    ASSERT_TRUE(device_.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 0);
}

TEST_F(TickStatusPortTest, AFrameThatWaitsIsSentThroughTheRealOutputCount) {
    frame_.Bytes[0] = 0x06;
    frame_.Bytes[1] = 0x05;
    frame_.Length = 2;
    device_.NewTick(Events());
    RxRing ring;
    ASSERT_TRUE(SerialPoll(device_, ring, frame_));
    EXPECT_EQ(frame_.Length, 0) << "sent";
    char got[4] = {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    ssize_t n = 0;
    while (n <= 0 && std::chrono::steady_clock::now() < deadline) {
        n = ::read(master_, got, sizeof got);
    }
    EXPECT_EQ(n, 2);
}

// A controller that goes away (the other end of the terminal closed, an
// adapter pulled) shows in the poll, and the port fails as without the
// wrapper, so that the link finds the port gone at once.
TEST_F(TickStatusPortTest, AHangUpReachesTheDriverAndFails) {
    ::close(master_);
    master_ = -1;
    const short events = Events();
    EXPECT_NE(events & POLLHUP, 0);
    device_.NewTick(events);
    RxRing ring;
    EXPECT_FALSE(SerialPoll(device_, ring, frame_));
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_NE(port_.LastError().Operation, nullptr);
}

} // namespace
} // namespace vx30::gateway
