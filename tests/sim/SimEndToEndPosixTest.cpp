#include "SimTestFrames.h"
#include "platform/SerialPort.h"
#include "serial/RxRingOps.h"
#include "serial/SerialPoll.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx30::sim {
namespace {

using testing::Bytes;
using testing::WithCrc;

// Polls as the link supervisor does, every 10 ms, until n bytes are in the ring.
bool PollUntil(SerialPort& port, RxRing& ring, TxFrame& frame, int32_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (ring.Count < n && std::chrono::steady_clock::now() < deadline) {
        if (!SerialPoll(port, ring, frame)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ring.Count >= n;
}

Bytes TakeFromRing(RxRing& ring, int32_t n) {
    Bytes bytes;
    for (int32_t k = 0; k < n; ++k) {
        bytes.push_back(RingByte(ring, k));
    }
    ring.FrameLength = n;
    RingConsumeFrame(ring);
    return bytes;
}

TEST(SimEndToEnd, EchoAndIdentityOverAPseudoTerminal) {
    char folder[] = "/tmp/vx30-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/controller";

    support::SimProcess sim({"--link", link});
    ASSERT_TRUE(sim.Started());
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());

    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(device, target);

    SerialPort port;
    SerialSettingTexts texts;
    texts.PortName = link;
    ASSERT_TRUE(port.Open(texts)) << SerialErrorText(port.LastError());
    RxRing ring;
    TxFrame frame;

    const Bytes echo = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};
    std::copy(echo.begin(), echo.end(), frame.Bytes);
    frame.Length = 8;
    ASSERT_TRUE(PollUntil(port, ring, frame, 8));
    EXPECT_EQ(TakeFromRing(ring, 8), echo);

    // The identity: all 32 parameters, 167 bytes at the line's pace.
    Bytes read = {6, 30, 5, 2, 32};
    for (uint8_t id = 1; id <= 32; ++id) {
        read.push_back(id);
    }
    read = WithCrc(read);
    std::copy(read.begin(), read.end(), frame.Bytes);
    frame.Length = static_cast<int32_t>(read.size());
    ASSERT_TRUE(PollUntil(port, ring, frame, 167));
    const Bytes reply = TakeFromRing(ring, 167);
    EXPECT_TRUE(testing::CrcGood(reply));
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), Bytes({0x06, 0x1E, 0x85, 0x02, 32}));
    EXPECT_EQ(ring.Count, 0);

    EXPECT_EQ(sim.StopWith(SIGTERM), 0);
    struct stat info {};
    EXPECT_NE(lstat(link.c_str(), &info), 0); // the link went with it
    // The simulator is gone like a pulled adapter: the next poll fails and closes.
    EXPECT_FALSE(SerialPoll(port, ring, frame));
    EXPECT_FALSE(port.IsOpen());
    rmdir(folder);
}

TEST(SimEndToEnd, ServesAGivenPortAndStopsOnInterrupt) {
    // The far end of a pseudo-terminal stands in for a real serial device;
    // this test plays the program on the near end.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string device = ptsname(master);

    support::SimProcess sim({"--port", device, "--no-pacing", "--slave", "9"});
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(sim.Device(), device);

    const Bytes echo = WithCrc({9, 8, 0, 0, 0xA5, 0x5A});
    ASSERT_EQ(write(master, echo.data(), echo.size()), 8);
    Bytes reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (reply.size() < 8 && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{master, POLLIN, 0};
        if (poll(&wait, 1, 50) > 0) {
            uint8_t buffer[64];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) {
                reply.insert(reply.end(), buffer, buffer + got);
            }
        }
    }
    EXPECT_EQ(reply, echo);
    EXPECT_EQ(sim.StopWith(SIGINT), 0);
    close(master);
}

TEST(SimEndToEnd, RefusesToReplaceAFileWithItsLink) {
    char folder[] = "/tmp/vx30-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/precious";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("keep me", f);
    std::fclose(f);

    support::SimProcess sim({"--link", file});
    ASSERT_TRUE(sim.Started());
    EXPECT_EQ(sim.Device(), "");
    EXPECT_EQ(sim.StopWith(SIGTERM), 1);
    struct stat info {};
    ASSERT_EQ(lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    unlink(file.c_str());
    rmdir(folder);
}

} // namespace
} // namespace vx30::sim
