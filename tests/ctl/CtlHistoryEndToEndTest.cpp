// The event history and the parameter snapshots of vx30ctl as a shell runs
// them, against vx30-sim on a pseudo-terminal.

#include "CtlProcess.h"
#include "support/FileSizeLimit.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vx30::ctl {
namespace {

using namespace std::chrono_literals;
using test::CtlProcess;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// vx30ctl run to its end: exit status, standard output and error.
struct CtlRun {
    int Status = 0;
    std::string Out;
    std::string Err;
};

CtlRun RunCtl(const std::vector<std::string>& arguments) {
    CtlProcess process(arguments);
    CtlRun run;
    run.Status = process.Wait(20000ms);
    run.Out = process.Out();
    run.Err = process.Err();
    return run;
}

// One command down the simulator's control FIFO.
bool Control(const std::string& fifo, const std::string& line) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    const std::string text = line + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// The events of the store as `events --format json` lists them.
std::vector<nlohmann::json> Events(const std::string& store, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"events", "--events", store, "--format", "json"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const CtlRun run = RunCtl(arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::vector<nlohmann::json> events;
    for (const std::string& line : Lines(run.Out)) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

// "code-appeared 110/0" or "link-up".
std::string KindText(const nlohmann::json& event) {
    std::string text = event.at("kind");
    if (event.contains("spn")) {
        text += " " + std::to_string(event.at("spn").get<int>()) + "/" +
                std::to_string(event.at("fmi").get<int>());
    }
    return text;
}

bool WaitForEvents(const std::string& store, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat info {};
        if (::stat(store.c_str(), &info) == 0 && Events(store).size() >= count) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

TEST(CtlHistoryEndToEnd, CodesSwitchedOnAndOffAreRecordedAndListedWithFilters) {
    support::TempFolder folder;
    const std::string fifo = folder.File("control");
    const std::string store = folder.File("history.sqlite");
    support::SimProcess sim({"--no-pacing", "--adtc", "2", "--control", fifo});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());

    CtlProcess monitor({"monitor", "--port", device, "--events", store, "--format", "json"});
    ASSERT_TRUE(WaitForEvents(store, 3)) << monitor.Err();
    ASSERT_TRUE(Control(fifo, "add 190 16"));
    ASSERT_TRUE(WaitForEvents(store, 4)) << monitor.Err();
    ASSERT_TRUE(Control(fifo, "clear 110 0"));
    ASSERT_TRUE(WaitForEvents(store, 5)) << monitor.Err();
    monitor.Signal(SIGTERM);
    ASSERT_EQ(monitor.Wait(5000ms), 0) << monitor.Err();
    EXPECT_EQ(monitor.Err(), "");

    const std::vector<nlohmann::json> all = Events(store);
    std::vector<std::string> kinds;
    for (const nlohmann::json& event : all) {
        kinds.push_back(KindText(event));
        EXPECT_EQ(event.at("barcode"), "VX3024060017");
    }
    ASSERT_EQ(kinds, (std::vector<std::string>{"link-up", "code-appeared 100/1",
                                               "code-appeared 110/0", "code-appeared 190/16",
                                               "code-cleared 110/0", "link-down"}));
    EXPECT_EQ(all[0].at("firmware"), "2.10");
    EXPECT_EQ(all[2].at("spn_name"), "110 - Engine Coolant Temperature");
    EXPECT_FALSE(all[5].at("reason").get<std::string>().empty());

    // Text, in the chosen language.
    const CtlRun text =
        RunCtl({"events", "--events", store, "--kind", "code-cleared", "--lang", "1"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    const std::vector<std::string> textLines = Lines(text.Out);
    ASSERT_EQ(textLines.size(), 1u) << text.Out;
    EXPECT_NE(textLines[0].find("  code-cleared  VX3024060017  spn 110, fmi 0"), std::string::npos)
        << textLines[0];
    EXPECT_NE(textLines[0].find("引擎冷卻液溫度"), std::string::npos) << textLines[0];

    // CSV with its header, the kinds chosen.
    const CtlRun csv =
        RunCtl({"events", "--events", store, "--format", "csv", "--kind", "link-up,link-down"});
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::vector<std::string> csvLines = Lines(csv.Out);
    ASSERT_EQ(csvLines.size(), 3u) << csv.Out;
    EXPECT_EQ(csvLines[0].rfind("\xEF\xBB\xBFid,time,kind,barcode,spn,fmi,spn_name,fmi_text,", 0),
              0u)
        << "UTF-8's byte-order mark, then the heading";
    EXPECT_NE(csvLines[1].find(",link-up,VX3024060017,"), std::string::npos) << csvLines[1];
    EXPECT_NE(csvLines[2].find(",link-down,VX3024060017,"), std::string::npos) << csvLines[2];

    // Filters by time and controller.
    const struct {
        std::vector<std::string> filter;
        size_t count;
    } filters[] = {
        {{"--since", "1h"}, 6},
        {{"--until", "1h"}, 0},
        {{"--until", "2020-01-01"}, 0},
        {{"--since", "2020-01-01", "--until", "2999-12-31"}, 6},
        {{"--bar-code", "VX3024060017"}, 6},
        {{"--bar-code", "VX3099999999"}, 0},
        {{"--kind", "code-appeared", "--since", "30m"}, 3},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter[0] + " " + f.filter[1]);
        EXPECT_EQ(Events(store, f.filter).size(), f.count);
    }
}

TEST(CtlHistoryEndToEnd, TheLogKeepsItsHistoryBesideTheRecordFolder) {
    support::TempFolder folder;
    support::SimProcess sim({"--no-pacing", "--adtc", "1"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    CtlProcess log({"log", "--port", device, "--dir", folder.Path()});
    ASSERT_TRUE(log.WaitForErr("connected to VX3024060017", 5000ms)) << log.Err();
    const std::string store = folder.File("vx30-events.sqlite");
    ASSERT_TRUE(WaitForEvents(store, 2)) << log.Err();
    log.Signal(SIGTERM);
    ASSERT_EQ(log.Wait(5000ms), 0) << log.Err();

    std::vector<std::string> kinds;
    for (const nlohmann::json& event : Events(store)) {
        kinds.push_back(KindText(event));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"link-up", "code-appeared 110/0", "link-down"}));
}

TEST(CtlHistoryEndToEnd, EventsSaysWhatIsWrongWithItsCommandLineOrItsFile) {
    support::TempFolder folder;
    folder.Write("not.sqlite", std::string(4096, 'x'));
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* saying;
    } cases[] = {
        {{"--format", "xml"}, 2, "--format is text, csv or json"},
        {{"--kind", "codes"}, 2, "not \"codes\""},
        {{"--since", "last week"}, 2, "--since takes a date"},
        {{"--events", ""}, 2, "--events needs a file"},
        {{"today"}, 2, "unexpected argument today"},
        {{"--events", folder.File("none.sqlite")}, 1, "there is no event history"},
        {{"--events", folder.File("not.sqlite")}, 1, "was damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saying);
        std::vector<std::string> arguments = {"events"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CtlRun run = RunCtl(arguments);
        EXPECT_EQ(run.Status, c.status) << run.Err;
        EXPECT_NE(run.Err.find(c.saying), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    // Listing made no store where none was.
    struct stat info {};
    EXPECT_NE(::stat(folder.File("none.sqlite").c_str(), &info), 0);
}

TEST(CtlHistoryEndToEnd, ADamagedHistoryIsSetAsideWithOneLineAndTheLinkGoesOn) {
    support::TempFolder folder;
    const std::string store = folder.File("history.sqlite");
    folder.Write("history.sqlite", std::string(8192, '\x5a'));
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());

    const CtlRun monitor = RunCtl(
        {"monitor", "--port", device, "--events", store, "--seconds", "1.5", "--format", "json"});
    EXPECT_EQ(monitor.Status, 0) << monitor.Err;
    const std::vector<std::string> err = Lines(monitor.Err);
    ASSERT_EQ(err.size(), 1u) << monitor.Err;
    EXPECT_EQ(err[0].rfind("vx30ctl: the event history " + store + " was damaged", 0), 0u)
        << err[0];
    EXPECT_NE(err[0].find("set aside as " + store + ".damaged-"), std::string::npos) << err[0];
    EXPECT_FALSE(Lines(monitor.Out).empty());

    size_t asideFiles = 0;
    for (const std::string& name : folder.Names()) {
        if (name.find(".damaged-") != std::string::npos) {
            ++asideFiles;
            EXPECT_EQ(folder.Read(name), std::string(8192, '\x5a'));
        }
    }
    EXPECT_EQ(asideFiles, 1u);
    std::vector<std::string> kinds;
    for (const nlohmann::json& event : Events(store)) {
        kinds.push_back(event.at("kind"));
    }
    // The new store took the whole link: up, the codes the controller
    // holds, down.
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds.front(), "link-up");
    EXPECT_EQ(kinds.back(), "link-down");
}

TEST(CtlHistoryEndToEnd, AFullDiskIsSaidClearlyAndTheLinkGoesOn) {
    support::TempFolder folder;
    const std::string store = folder.File("history.sqlite");
    support::SimProcess sim({"--no-pacing", "--adtc", "10"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    ASSERT_EQ(RunCtl({"monitor", "--port", device, "--events", store, "--seconds", "1"}).Status, 0);
    const size_t before = Events(store).size();
    struct stat info {};
    ASSERT_EQ(::stat(store.c_str(), &info), 0);

    int status = 0;
    std::string err;
    {
        // No file of the store may grow: as on a full disk. vx30ctl inherits
        // the limit; its output goes where no limit holds.
        const support::FileSizeLimit full(static_cast<rlim_t>(info.st_size));
        ASSERT_TRUE(full.Ok());
        CtlProcess monitor({"monitor", "--port", device, "--events", store, "--seconds", "2.5",
                            "--format", "json"},
                           "/dev/null");
        status = monitor.Wait(10000ms);
        err = monitor.Err();
    }
    // The link kept running to its end; the events it could not keep fail
    // the command.
    EXPECT_EQ(status, 1) << err;
    const std::vector<std::string> lines = Lines(err);
    ASSERT_EQ(lines.size(), 2u) << err;
    EXPECT_EQ(lines[0].rfind("vx30ctl: the event history " + store + " cannot be written (", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("events are kept until there is room again"), std::string::npos);
    EXPECT_NE(lines[1].find(" events could not be written to the event history " + store +
                            " and are lost"),
              std::string::npos)
        << lines[1];
    // What went in before the disk was full is still there and reads.
    EXPECT_GE(Events(store).size(), before);
}

TEST(CtlHistoryEndToEnd, ASnapshotShowsAChangeAndRestoresIt) {
    support::TempFolder folder;
    const std::string store = folder.File("history.sqlite");
    const std::string saved = folder.File("saved.json");
    const std::string fifo = folder.File("control");
    support::SimProcess sim({"--no-pacing", "--control", fifo});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());

    const CtlRun read = RunCtl({"params", "read", "--port", device, "--out", saved});
    ASSERT_EQ(read.Status, 0) << read.Err;
    EXPECT_EQ(read.Out, "");
    const nlohmann::json file = nlohmann::json::parse(folder.Read("saved.json"));
    EXPECT_EQ(file.at("model"), "VX30");
    EXPECT_EQ(file.at("barcode"), "VX3024060017");
    EXPECT_EQ(file.at("parameters").size(), 32u);
    const nlohmann::json& brightness = file.at("parameters").at(0);
    ASSERT_EQ(brightness.at("raw"), 5);
    EXPECT_EQ(brightness.at("shown"), "50 %");

    // One value changed at the controller behind the snapshot's back.
    ASSERT_TRUE(Control(fifo, "set 1 3"));
    const std::string changed = "  1  LCD Brightness: 50 % -> 30 %\n";
    const CtlRun differs = RunCtl({"params", "diff", saved, "--port", device});
    EXPECT_EQ(differs.Status, 1) << differs.Err;
    EXPECT_EQ(differs.Out, changed);

    const CtlRun dryRun = RunCtl(
        {"params", "write", "--port", device, "--from", saved, "--dry-run", "--events", store});
    EXPECT_EQ(dryRun.Status, 0) << dryRun.Err;
    EXPECT_EQ(dryRun.Out, "  1  LCD Brightness: 30 % -> 50 %\n");
    EXPECT_EQ(RunCtl({"params", "diff", saved, "--port", device}).Out, changed)
        << "a dry run wrote something";
    struct stat info {};
    EXPECT_NE(::stat(store.c_str(), &info), 0) << "a dry run has no history to make";

    const CtlRun restore =
        RunCtl({"params", "write", "--port", device, "--from", saved, "--events", store});
    ASSERT_EQ(restore.Status, 0) << restore.Err;
    EXPECT_EQ(Lines(restore.Out).size(), 1u) << restore.Out;
    const CtlRun same = RunCtl({"params", "diff", saved, "--port", device});
    EXPECT_EQ(same.Status, 0) << same.Err;
    EXPECT_EQ(same.Out, "");

    const std::string again = folder.File("again.json");
    ASSERT_EQ(RunCtl({"params", "read", "--port", device, "--out", again}).Status, 0);
    EXPECT_EQ(RunCtl({"params", "diff", saved, again}).Status, 0);

    // Nothing differs: nothing is sent, nothing recorded.
    EXPECT_EQ(
        RunCtl({"params", "write", "--port", device, "--from", saved, "--events", store}).Status,
        0);
    const std::vector<nlohmann::json> writes = Events(store, {"--kind", "parameter-write"});
    ASSERT_EQ(writes.size(), 1u);
    const nlohmann::json expected = {
        {{"id", 1}, {"old", 3}, {"new", 5}, {"acknowledged", true}, {"read_back", 5}}};
    EXPECT_EQ(writes[0].at("parameters"), expected);
    EXPECT_EQ(writes[0].at("outcome"), "succeeded");
}

TEST(CtlHistoryEndToEnd, ASnapshotThatDoesNotFitIsRefusedAndNothingIsWritten) {
    support::TempFolder folder;
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    support::SimProcess otherModel({"--no-pacing", "--barcode", "VX2099990001"});
    const std::string otherDevice = otherModel.Device();
    ASSERT_FALSE(device.empty());
    ASSERT_FALSE(otherDevice.empty());
    const std::string saved = folder.File("saved.json");
    ASSERT_EQ(RunCtl({"params", "read", "--port", device, "--out", saved}).Status, 0);
    // Another VX-30's snapshot, with a brightness its control cannot hold.
    nlohmann::json tooBright = nlohmann::json::parse(folder.Read("saved.json"));
    tooBright["parameters"][0]["raw"] = 11;
    tooBright["parameters"][2]["raw"] = 100;
    folder.Write("too-bright.json", tooBright.dump());
    folder.Write("torn.json", folder.Read("saved.json").substr(0, 300));
    ASSERT_EQ(::mkdir(folder.File("folder.json").c_str(), 0700), 0);

    const struct {
        std::string file;
        std::string port;
        std::string saying;
    } cases[] = {
        {saved, otherDevice,
         "holds the parameters of a VX30, the controller on " + otherDevice +
             " is a VX20; nothing is written"},
        {folder.File("too-bright.json"), device,
         "parameter 1 (LCD Brightness) holds 11, out of its range"},
        {folder.File("torn.json"), device, "it is no JSON"},
        {folder.File("none.json"), device, "there is no such file"},
        {folder.File("folder.json"), device, "cannot read " + folder.File("folder.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saying);
        const CtlRun write = RunCtl({"params", "write", "--port", c.port, "--from", c.file});
        EXPECT_EQ(write.Status, 1) << write.Err;
        EXPECT_NE(write.Err.find(c.saying), std::string::npos) << write.Err;
        EXPECT_EQ(write.Out, "");
        if (c.port == device) {
            const CtlRun diff = RunCtl({"params", "diff", c.file, "--port", device});
            EXPECT_EQ(diff.Status, 4) << "trouble is neither equal nor different";
            EXPECT_NE(diff.Err.find(c.saying), std::string::npos) << diff.Err;
        }
    }
    const CtlRun untouched = RunCtl({"params", "diff", saved, "--port", device});
    EXPECT_EQ(untouched.Status, 0) << untouched.Out << untouched.Err;
    const CtlRun other = RunCtl({"params", "diff", saved, "--port", otherDevice});
    EXPECT_EQ(other.Status, 0) << "the other model kept its values: " << other.Out;
}

TEST(CtlHistoryEndToEnd, ParamsSaysWhatIsWrongWithASnapshotCommandLine) {
    const struct {
        std::vector<std::string> arguments;
        const char* saying;
    } cases[] = {
        {{"diff"}, "diff compares A.json with B.json or with the controller on --port"},
        {{"diff", "a.json", "b.json", "c.json"}, "diff compares A.json"},
        {{"diff", "a.json"}, "--port PATH is required"},
        {{"diff", "a.json", "b.json", "--port", "/dev/null"}, "diff of two files needs no --port"},
        {{"write", "--port", "/dev/null", "--from", "a.json", "1=3"}, "not both"},
        {{"write", "--port", "/dev/null", "--dry-run", "1=3"}, "--dry-run goes with --from FILE"},
        {{"read", "--port", "/dev/null", "--from", "a.json"}, "--from belongs to params write"},
        {{"read", "--port", "/dev/null", "--out", "a.json", "--format", "json"},
         "--format and --out do not go together"},
        {{"read", "--port", "/dev/null", "--out", ""}, "--out needs a file"},
        {{"write", "--port", "/dev/null", "--from", ""}, "--from needs a file"},
        {{"diff", "a.json", "b.json", "--out", "c.json"}, "--out belongs to params read"},
        {{"read", "--port", "/dev/null", "--events", "e.sqlite"},
         "--events belongs to params write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saying);
        std::vector<std::string> arguments = {"params"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CtlRun run = RunCtl(arguments);
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_NE(run.Err.find(c.saying), std::string::npos) << run.Err;
    }
}

} // namespace
} // namespace vx30::ctl
