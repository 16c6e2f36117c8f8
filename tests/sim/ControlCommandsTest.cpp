// vx30-sim's control channel: the commands on the model, and the FIFO
// through the real simulator.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "sim/ControlCommands.h"
#include "sim/ControlFifo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vx30::sim {
namespace {

// The codes the model holds, oldest first: SPN, FMI and count of each.
struct Held {
    uint32_t Spn;
    uint8_t Fmi;
    uint8_t Count;
    bool operator==(const Held& o) const {
        return Spn == o.Spn && Fmi == o.Fmi && Count == o.Count;
    }
};

std::vector<Held> Records(const ControllerModel& model) {
    std::vector<Held> held;
    for (int32_t r = 1; r <= model.Codes().Held(); ++r) {
        const TroubleCode code = model.Codes().Record(r);
        held.push_back({code.Spn, code.Fmi, code.OccurrenceCount});
    }
    return held;
}

ModelSettings NoCodes() {
    ModelSettings settings;
    settings.TroubleCodeCount = 0;
    return settings;
}

void Apply(ControllerModel& model, const char* line, bool alert = false) {
    std::string error;
    EXPECT_TRUE(ApplyControlLine(line, model, alert, error)) << line << ": " << error;
}

TEST(ControlCommands, AddStoresANewRecordWithTheEngineHours) {
    ControllerModel model(NoCodes());
    Apply(model, "add 110 0");
    Apply(model, "add 100 1 3 0x14");
    Apply(model, "  add\t190 16 2 5  ");
    EXPECT_EQ(Records(model), (std::vector<Held>{{110, 0, 1}, {100, 1, 3}, {190, 16, 2}}));
    EXPECT_EQ(model.Parameter(22), 3);
    EXPECT_EQ(model.Parameter(23), 3);
    EXPECT_EQ(model.Codes().Record(1).LampStatus, 0x04); // the amber lamp unless given
    EXPECT_EQ(model.Codes().Record(2).LampStatus, 0x14);
    EXPECT_EQ(model.Codes().Record(3).LampStatus, 5);
    EXPECT_EQ(model.Codes().Record(1).EngineHours, model.EngineHoursRaw());
    EXPECT_EQ(model.Parameter(29), 0);
    Apply(model, "add 629 12", true);
    EXPECT_EQ(model.Parameter(29), 4);
}

TEST(ControlCommands, ClearRemovesACodesRecordsAndTheRestCloseUp) {
    ControllerModel model(NoCodes());
    for (const char* line :
         {"add 110 0 1", "add 100 1", "add 110 0 2", "add 190 16", "add 110 1"}) {
        Apply(model, line);
    }
    Apply(model, "clear 110 0");
    EXPECT_EQ(Records(model), (std::vector<Held>{{100, 1, 1}, {190, 16, 1}, {110, 1, 1}}));
    EXPECT_EQ(model.Parameter(22), 3);
    EXPECT_EQ(model.Parameter(23), 3);
    Apply(model, "clear 999 9"); // not held: nothing changes
    EXPECT_EQ(model.Parameter(23), 3);
    Apply(model, "clear-all");
    EXPECT_TRUE(Records(model).empty());
    EXPECT_EQ(model.Parameter(22), 0);
    EXPECT_EQ(model.Parameter(23), 0);
}

TEST(ControlCommands, AClearInAWrappedListKeepsTheOrderOldestFirst) {
    ControllerModel model(NoCodes());
    for (uint32_t i = 0; i < 103; ++i) {
        model.AddTroubleCode({0x04, 0, 1, 1000 + i, 0}, false);
    }
    ASSERT_EQ(model.Parameter(22), 3); // records 1..3 written over
    Apply(model, "clear 1050 0");
    const std::vector<Held> held = Records(model);
    ASSERT_EQ(held.size(), 99u);
    EXPECT_EQ(held.front().Spn, 1003u); // the oldest left
    EXPECT_EQ(held[46].Spn, 1049u);
    EXPECT_EQ(held[47].Spn, 1051u);
    EXPECT_EQ(held.back().Spn, 1102u);
    EXPECT_EQ(model.Parameter(22), 99);
    EXPECT_EQ(model.Parameter(23), 99);
}

TEST(ControlCommands, WrongLinesChangeNothingAndSayWhy) {
    ControllerModel model(NoCodes());
    Apply(model, "add 110 0");
    for (const char* line : {"add", "add 110", "add 110 32", "add 524288 0", "add -1 0",
                             "add 110 0 256", "add 110 0 1 0x100", "add 110 0 1 4 5", "add x 0",
                             "clear 110", "clear-all now", "remove 110 0", "ADD 110 0"}) {
        std::string error;
        EXPECT_FALSE(ApplyControlLine(line, model, false, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    EXPECT_EQ(Records(model), (std::vector<Held>{{110, 0, 1}}));
    std::string error;
    EXPECT_TRUE(ApplyControlLine("", model, false, error));
    EXPECT_TRUE(ApplyControlLine("# a note", model, false, error));
}

TEST(ControlFifo, LinesComeWholeAndOverlongOnesAreRefused) {
    support::TempFolder folder;
    const std::string path = folder.File("control");
    std::vector<std::string> lines;
    std::vector<std::string> refused;
    {
        ControlFifo fifo;
        std::string error;
        ASSERT_TRUE(fifo.Open(path, error)) << error;
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        const std::string input = "add 110 0\n" + std::string(300, 'x') + "\nclear-all\npart";
        ASSERT_EQ(::write(writer, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(writer); // the writer goes; reading does not end or block
        const auto take = [&](std::string_view line) { lines.emplace_back(line); };
        const auto tooLong = [&](std::string_view start) { refused.emplace_back(start); };
        fifo.ReadLines(take, tooLong);
        fifo.ReadLines(take, tooLong);
        EXPECT_EQ(lines, (std::vector<std::string>{"add 110 0", "clear-all"}));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].size(), ControlFifo::MaxLine);
    }
    struct stat info {};
    EXPECT_NE(::lstat(path.c_str(), &info), 0); // removed with the channel
}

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
    EXPECT_EQ(sim.StopWith(SIGTERM), 0);
    EXPECT_NE(::lstat(path.c_str(), &info), 0);
}

} // namespace
} // namespace vx30::sim
