// vx30-sim's control channel: the FIFO itself, and through the real
// simulator. FIFOs are POSIX only.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "sim/ControlFifo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vx30::sim {
namespace {

// Two ReadLines calls pass only the two newline-ended lines to take. The 300-byte line reaches
// tooLong cut to MaxLine bytes, and the trailing "part" has no newline, so it is never delivered.
TEST(ControlFifo, LinesComeWholeAndOverlongOnesAreRefused) {
    support::TempFolder folder;
    const std::string path = folder.File("control");
    std::vector<std::string> lines;
    std::vector<std::string> refused;
    {
        ControlFifo fifo;
        std::string error;
        ASSERT_TRUE(fifo.Open(path, error)) << error;
        // The FIFO is opened by Open before this; a non-blocking write-only open of a FIFO with no
        // reader fails with ENXIO under POSIX.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        const std::string input = "add 110 0\n" + std::string(300, 'x') + "\nclear-all\npart";
        ASSERT_EQ(::write(writer, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(writer); // the writer goes; reading does not end or block
        const auto take = [&](std::string_view line) { lines.emplace_back(line); };
        const auto tooLong = [&](std::string_view start) { refused.emplace_back(start); };
        // The second call finds only the unterminated "part" and the closed writer, and must
        // return without delivering or blocking.
        fifo.ReadLines(take, tooLong);
        fifo.ReadLines(take, tooLong);
        EXPECT_EQ(lines, (std::vector<std::string>{"add 110 0", "clear-all"}));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].size(), ControlFifo::MaxLine);
    }
    // The ControlFifo's scope has ended, so the path must no longer exist.
    struct stat info {};
    EXPECT_NE(::lstat(path.c_str(), &info), 0); // removed with the channel
}

// Open refuses a regular file at the path, names the reason in the error, and leaves the file's
// contents unchanged.
TEST(ControlFifo, AFileOfAnotherTypeIsLeftAlone) {
    support::TempFolder folder;
    folder.Write("control", "notes");
    ControlFifo fifo;
    std::string error;
    EXPECT_FALSE(fifo.Open(folder.File("control"), error));
    EXPECT_NE(error.find("not a FIFO"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("control"), "notes");
}

TEST(ControlFifo, TheSimulatorMakesItAndRemovesItOnExit) {
    support::TempFolder folder;
    const std::string path = folder.File("control");
    // A non-empty Device() is taken as the sign that the simulator has started and created the
    // FIFO at the --control path.
    support::SimProcess sim({"--control", path});
    ASSERT_FALSE(sim.Device().empty());
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string line = "add 110 0\n";
    EXPECT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(writer);
    // A SIGTERM must end the simulator with status 0, and the FIFO is removed on that exit.
    EXPECT_EQ(sim.StopWith(SIGTERM), 0);
    EXPECT_NE(::lstat(path.c_str(), &info), 0);
}

} // namespace
} // namespace vx30::sim
