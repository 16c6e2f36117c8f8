// vx30ctl as a shell runs it, against vx30-sim on a pseudo-terminal.

#include "CtlProcess.h"
#include "picture/BitmapBytes.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "picture/CoverBitmapRead.h"
#include "platform/PortList.h"
#include "sim/ControllerModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

namespace vx30::ctl {
namespace {

using namespace std::chrono_literals;
using test::CtlProcess;
using Clock = std::chrono::steady_clock;

// Runs vx30ctl to its end (at most limit) and gives its exit status.
int RunToEnd(CtlProcess& process, std::chrono::milliseconds limit = 15000ms) {
    return process.Wait(limit);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The last line parsed as JSON; null when there is none or it is no valid
// JSON.
nlohmann::json LastJsonLine(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) {
        return nlohmann::json();
    }
    nlohmann::json json = nlohmann::json::parse(lines.back(), nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << lines.back();
    return json.is_discarded() ? nlohmann::json() : json;
}

TEST(CtlEndToEnd, MonitorShowsTheValuesAndTroubleCodesTheControllerHolds) {
    support::SimProcess sim({"--no-pacing", "--adtc", "10", "--alert"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    CtlProcess monitor({"monitor", "--port", device, "--seconds", "2.5", "--format", "json"});
    ASSERT_EQ(RunToEnd(monitor), 0) << monitor.Err();
    EXPECT_TRUE(monitor.Err().empty()) << monitor.Err();

    const std::vector<std::string> lines = Lines(monitor.Out());
    EXPECT_GE(lines.size(), 2u); // one a poll cycle
    const nlohmann::json json = LastJsonLine(monitor.Out());
    EXPECT_EQ(json.at("identity").at("firmware"), "2.10");
    EXPECT_EQ(json.at("identity").at("barcode"), "VX3024060017");
    EXPECT_EQ(json.at("identity").at("address"), "6");

    // The engine's steady values, as J1939 scales them on the item list.
    const struct {
        int row;
        const char* value;
    } steady[] = {
        {3, "600"},         {7, "400"},  {9, "No"},    {10, "90"},  {15, "100"},        {16, "2"},
        {17, "101"},        {23, "320"}, {24, "160"},  {25, "120"}, {28, "20"},         {31, "25"},
        {40, "2.3"},        {47, "30"},  {50, "1500"}, {52, "0"},   {54, "Disengaged"}, {59, "30"},
        {60, "No Leakage"}, {62, "118"}, {63, "20"},   {64, "400"},
    };
    const nlohmann::json& items = json.at("items");
    ASSERT_EQ(items.size(), 67u);
    for (const auto& s : steady) {
        EXPECT_EQ(items.at(s.row - 1).at("value"), s.value) << "row " << s.row;
    }
    const double rpm = std::strtod(items.at(40).at("value").get<std::string>().c_str(), nullptr);
    EXPECT_NEAR(rpm, 1500, 10);
    EXPECT_EQ(items.at(40).at("name"), "190 - Engine Speed"); // from the installed language file
    EXPECT_EQ(items.at(40).at("unit"), "RPM");

    // The trouble codes, newest first, exactly as the controller keeps them.
    sim::ModelSettings settings;
    settings.TroubleCodeCount = 10;
    const sim::ControllerModel model(settings);
    const sim::TroubleCodes& codes = model.Codes();
    const nlohmann::json& adtc = json.at("adtc");
    ASSERT_EQ(adtc.size(), 10u);
    bool unknownSpnSeen = false;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const sim::TroubleCode code = codes.Record(codes.Newest() - i);
        EXPECT_EQ(adtc.at(i).at("no"), i + 1);
        EXPECT_EQ(adtc.at(i).at("spn"), code.Spn);
        EXPECT_EQ(adtc.at(i).at("fmi"), code.Fmi);
        EXPECT_EQ(adtc.at(i).at("occurrences"), code.OccurrenceCount);
        EXPECT_NEAR(adtc.at(i).at("engine_hours").get<double>(), code.EngineHours * 0.05, 1e-9);
        const char* lamps[] = {"protect", "amber", "red", "mil"};
        for (int lamp = 0; lamp < 4; ++lamp) {
            EXPECT_EQ(adtc.at(i).at("lamps").at(lamps[lamp]),
                      ((code.LampStatus >> (2 * lamp)) & 1) != 0);
        }
        if (code.Spn == 629) {
            unknownSpnSeen = true;
            EXPECT_EQ(adtc.at(i).at("spn_text"), "SPN=629 Unknow Error!");
        }
    }
    EXPECT_TRUE(unknownSpnSeen);
    EXPECT_EQ(json.at("alert"), codes.Newest());

    // Off a terminal the text blocks follow each other, with no screen control.
    CtlProcess text({"monitor", "--port", device, "--seconds", "1.8", "--lang", "1"});
    ASSERT_EQ(RunToEnd(text), 0) << text.Err();
    const std::string blocks = text.Out();
    EXPECT_EQ(blocks.find('\x1b'), std::string::npos);
    EXPECT_EQ(blocks.rfind("VX-30  firmware 2.10  bar code VX3024060017  address 6  ", 0), 0u);
    EXPECT_NE(blocks.find("\nAlert: record 10\n\nVX-30  firmware"), std::string::npos);
    EXPECT_NE(blocks.find("  41   190  190 - \u5F15\u64CE\u8F49\u901F"), std::string::npos);
    EXPECT_NE(blocks.find("Number of ADTC : 10\n"), std::string::npos);
}

// A control character a terminal would act on: C0 but the line break, DEL,
// C1.
bool HoldsControlCharacters(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c < 0x20 && c != '\n') || c == 0x7F || (c == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            return true;
        }
    }
    return false;
}

// A controller whose identity texts hold escape sequences: a title change
// with its bell, and an 8-bit CSI. They reach the terminal and the log as
// harmless characters; JSON keeps them, escaped.
TEST(CtlEndToEnd, ControlCharactersFromTheControllerNeverReachTheTerminal) {
    const std::string barcode = "\x1b]0;pwned\x07";
    const std::string firmware = "\x9b"
                                 "2J";
    support::SimProcess sim({"--no-pacing", "--barcode", barcode, "--firmware", firmware});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    const std::string shownBarcode = "\uFFFD]0;pwned\uFFFD";
    const std::string shownFirmware = "\uFFFD"
                                      "2J";
    const std::string identityLine =
        "VX-30  firmware " + shownFirmware + "  bar code " + shownBarcode + "  address 6";

    CtlProcess monitor({"monitor", "--port", device, "--seconds", "2"});
    ASSERT_EQ(RunToEnd(monitor), 0) << monitor.Err();
    EXPECT_FALSE(HoldsControlCharacters(monitor.Out()));
    EXPECT_EQ(monitor.Out().rfind(identityLine + "  ", 0), 0u) << monitor.Out().substr(0, 80);

    CtlProcess read({"params", "read", "--port", device});
    ASSERT_EQ(RunToEnd(read), 0) << read.Err();
    EXPECT_FALSE(HoldsControlCharacters(read.Out()));
    EXPECT_EQ(Lines(read.Out()).front(), identityLine);

    support::TempFolder folder;
    CtlProcess log({"log", "--port", device, "--dir", folder.Path()});
    ASSERT_TRUE(log.WaitForErr("connected to", 3000ms)) << log.Err();
    log.Signal(SIGTERM);
    ASSERT_EQ(RunToEnd(log, 3000ms), 0) << log.Err();
    EXPECT_FALSE(HoldsControlCharacters(log.Err()));
    EXPECT_NE(log.Err().find(" connected to " + shownBarcode + "\n"), std::string::npos)
        << log.Err();

    CtlProcess json({"monitor", "--port", device, "--seconds", "2", "--format", "json"});
    ASSERT_EQ(RunToEnd(json), 0) << json.Err();
    EXPECT_FALSE(HoldsControlCharacters(json.Out()));
    const nlohmann::json parsed = LastJsonLine(json.Out());
    EXPECT_EQ(parsed.at("identity").at("barcode"), barcode);
    EXPECT_EQ(parsed.at("identity").at("firmware"), "\u009b"
                                                    "2J"); // read as Latin-1
}

TEST(CtlEndToEnd, AnUploadedPictureDownloadsAgainBitForBit) {
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    support::TempFolder folder;

    // A top-down V5 bitmap whose rows all differ from the simulator's own
    // picture and from each other.
    vx30::test::BitmapFields fields;
    fields.infoSize = 124;
    fields.height = -240;
    const std::vector<uint8_t> bytes = vx30::test::BitmapBytes(fields);
    folder.Write("up.bmp", std::string(bytes.begin(), bytes.end()));
    uint8_t sent[CoverPictureBytes];
    ASSERT_EQ(DecodeCoverBitmap(bytes.data(), bytes.size(), sent).Status,
              CoverBitmapStatus::Loaded);

    CtlProcess upload({"picture", "upload", folder.File("up.bmp"), "--port", device});
    ASSERT_EQ(RunToEnd(upload), 0) << upload.Err();
    CtlProcess download({"picture", "download", folder.File("down.bmp"), "--port", device});
    ASSERT_EQ(RunToEnd(download), 0) << download.Err();
    EXPECT_TRUE(download.Err().empty()) << download.Err(); // no progress line off a terminal

    uint8_t received[CoverPictureBytes] = {};
    const CoverBitmapResult read = ReadCoverBitmap(folder.File("down.bmp"), received);
    ASSERT_EQ(read.Status, CoverBitmapStatus::Loaded) << read.Error;
    EXPECT_EQ(std::memcmp(received, sent, CoverPictureBytes), 0);
    EXPECT_EQ(folder.Read("down.bmp").size(), 9662u);
}

TEST(CtlEndToEnd, WrittenParametersReadBackAndTheOthersStay) {
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());

    CtlProcess write({"params", "write", "--port", device, "1=8", "6=MPH", "13=5000", "32=30"});
    ASSERT_EQ(RunToEnd(write), 0) << write.Err();
    const std::vector<std::string> written = Lines(write.Out());
    ASSERT_EQ(written.size(), 4u);
    EXPECT_NE(written[0].find("LCD Brightness"), std::string::npos);
    EXPECT_NE(written[0].find("80 %"), std::string::npos);
    EXPECT_NE(written[1].find("MPH"), std::string::npos);

    CtlProcess read({"params", "read", "--port", device, "--format", "json"});
    ASSERT_EQ(RunToEnd(read), 0) << read.Err();
    const nlohmann::json json = LastJsonLine(read.Out());
    const nlohmann::json& parameters = json.at("parameters");
    ASSERT_EQ(parameters.size(), 32u);
    const struct {
        int id;
        double value;
        const char* text;
    } expected[] = {
        {1, 8, "80 %"},     {6, 1, "MPH"},
        {13, 5000, "5000"}, {32, 30, "30"}, // written
        {2, 400, "400"},    {5, 1, "ON"},
        {14, 160, "160"},   {30, 46, "46"}, // kept
        {4, 24000, "1200"}, {25, 808671318, "VX30"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(parameters.at(e.id - 1).at("id"), e.id);
        EXPECT_EQ(parameters.at(e.id - 1).at("value"), e.value);
        EXPECT_EQ(parameters.at(e.id - 1).at("text"), e.text);
    }
    EXPECT_EQ(parameters.at(31).at("unit"), "Sec");
    EXPECT_EQ(parameters.at(0).at("writable"), true);
    EXPECT_EQ(parameters.at(3).at("writable"), false);
}

TEST(CtlEndToEnd, TheLogKeepsEverySecondItRecordedAfterACleanStop) {
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    support::TempFolder folder;

    CtlProcess log({"log", "--port", device, "--dir", folder.Path()});
    ASSERT_TRUE(log.WaitForErr("connected to VX3024060017", 3000ms)) << log.Err();
    std::this_thread::sleep_for(2500ms);
    log.Signal(SIGTERM);
    ASSERT_EQ(RunToEnd(log, 3000ms), 0) << log.Err();

    const std::string err = log.Err();
    const size_t at = err.find(" holds ");
    ASSERT_NE(at, std::string::npos) << err;
    const int told = std::atoi(err.c_str() + at + 7);
    const size_t pathStart = err.rfind("stopped; ") + 9;
    const std::string path = err.substr(pathStart, at - pathStart);
    EXPECT_EQ(path.rfind(folder.Path() + "/Record/", 0), 0u) << path;
    EXPECT_NE(path.find("-VX3024060017.rec"), std::string::npos) << path;

    std::ifstream in(path, std::ios::binary);
    const std::string day((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(day.size(), 1123200u);
    int present = 0;
    for (int second = 0; second < 86400; ++second) {
        if (day[second] == 0) {
            continue;
        }
        ++present;
        const auto coolant = static_cast<uint8_t>(day[86400 + second]);
        const int speed = static_cast<uint8_t>(day[432000 + 2 * second]) |
                          (static_cast<uint8_t>(day[432001 + 2 * second]) << 8);
        EXPECT_GE(coolant, 60); // 20 degC and warming
        EXPECT_LE(coolant, 125);
        EXPECT_NEAR(speed, 12000, 80); // 1500 rpm at 0.125 rpm a bit
    }
    EXPECT_EQ(present, told);
    EXPECT_GE(present, 2);
}

// The day file the logger's last line names ("stopped; PATH holds N recorded
// seconds") and N; an empty path when there is no such line.
std::string StoppedDayFile(const std::string& err, int& seconds) {
    const size_t stopped = err.rfind("stopped; ");
    const size_t holds = err.find(" holds ", stopped);
    if (stopped == std::string::npos || holds == std::string::npos) {
        return std::string();
    }
    seconds = std::atoi(err.c_str() + holds + 7);
    return err.substr(stopped + 9, holds - stopped - 9);
}

int64_t FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<int64_t>(in.tellg()) : -1;
}

// A closed terminal or a dropped SSH session sends SIGHUP: the commands end
// as on Ctrl-C, the logger with its day file saved.
TEST(CtlEndToEnd, AHangUpEndsTheLogAndTheMonitorInOrder) {
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    support::SimProcess secondSim({"--no-pacing"});
    const std::string secondDevice = secondSim.Device();
    ASSERT_FALSE(secondDevice.empty());
    support::TempFolder folder;

    CtlProcess log({"log", "--port", device, "--dir", folder.Path()});
    CtlProcess monitor({"monitor", "--port", secondDevice, "--format", "json"});
    ASSERT_TRUE(log.WaitForErr("connected to VX3024060017", 3000ms)) << log.Err();
    std::this_thread::sleep_for(1500ms);
    const auto deadline = Clock::now() + 3s;
    while (monitor.Out().empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    log.Signal(SIGHUP);
    monitor.Signal(SIGHUP);

    ASSERT_EQ(RunToEnd(log, 3000ms), 0) << log.Err();
    int seconds = 0;
    const std::string path = StoppedDayFile(log.Err(), seconds);
    ASSERT_FALSE(path.empty()) << log.Err();
    EXPECT_GE(seconds, 1);
    EXPECT_EQ(FileSize(path), 1123200);

    EXPECT_EQ(RunToEnd(monitor, 3000ms), 0) << monitor.Err();
    EXPECT_FALSE(Lines(monitor.Out()).empty());
    EXPECT_TRUE(monitor.Err().empty()) << monitor.Err();
}

// The replies to test-mode requests (code 37) in the simulator's --verbose
// log, as the lines "-> 06 25 85 02 01 <D1> <D2> ..." give them: D1 says
// enter (02) or leave (03), D2 whether test mode is on afterwards.
std::vector<std::string> TestModeReplies(const std::string& simLog) {
    std::vector<std::string> replies;
    for (const std::string& line : Lines(simLog)) {
        if (line.rfind("-> 06 25 ", 0) == 0) {
            replies.push_back(line.substr(3, 20)); // 06 25 85 02 01 D1 D2
        }
    }
    return replies;
}

TEST(CtlEndToEnd, AHangUpDuringAParameterWriteStillLeavesTestMode) {
    support::TempFolder folder;
    // Slow replies, so that the hang-up lands inside the write.
    support::SimProcess sim({"--no-pacing", "--verbose", "--latency", "250"},
                            folder.File("sim.log"));
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());

    CtlProcess write({"params", "write", "--port", device, "1=3"});
    const auto deadline = Clock::now() + 5s;
    while (TestModeReplies(folder.Read("sim.log")).empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(TestModeReplies(folder.Read("sim.log")).empty()) << folder.Read("sim.log");
    write.Signal(SIGHUP);

    EXPECT_EQ(RunToEnd(write, 8000ms), 0) << write.Err();
    const std::vector<std::string> replies = TestModeReplies(folder.Read("sim.log"));
    ASSERT_EQ(replies.size(), 2u) << folder.Read("sim.log");
    EXPECT_EQ(replies.front(), "06 25 85 02 01 02 01"); // entered
    EXPECT_EQ(replies.back(), "06 25 85 02 01 03 00");  // and left
    EXPECT_EQ(Lines(write.Out()).size(), 1u);
}

TEST(CtlEndToEnd, ASilentControllerEndsWithExitThreeWithinTheRetryLimits) {
    support::SimProcess sim({"--silent"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    const auto start = Clock::now();
    CtlProcess monitor({"monitor", "--port", device});
    EXPECT_EQ(RunToEnd(monitor, 10000ms), 3);
    const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Five echoes a second apart.
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 8.0);
    EXPECT_EQ(Lines(monitor.Err()),
              std::vector<std::string>{"vx30ctl: " + device +
                                       ": the controller did not answer the echo handshake"});
    EXPECT_TRUE(monitor.Out().empty());
}

// A controller that answers every poll but leaves an item out is not
// reported as a silent one: what is missing is named.
TEST(CtlEndToEnd, AnItemTheControllerLeavesOutIsNamed) {
    support::SimProcess sim({"--no-pacing", "--omit-spn", "110"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    CtlProcess monitor({"monitor", "--port", device, "--format", "json"});
    EXPECT_EQ(RunToEnd(monitor, 10000ms), 3);
    EXPECT_EQ(Lines(monitor.Err()),
              std::vector<std::string>{"vx30ctl: " + device +
                                       ": the controller answered without SPN 110 (Engine "
                                       "Coolant Temperature) in its byte-item reply"});
}

// The port vanishes (the simulator killed, as an adapter pulled) while a
// command uses it: the command names the loss at once and ends with exit 3,
// instead of waiting out the time-outs of a silent controller (a parameter
// write waited 30 s).
TEST(CtlEndToEnd, AVanishedPortIsNamedAtOnce) {
    const struct {
        std::vector<std::string> arguments;
        const char* request; // the simulator has seen it: the command is at work
        const char* after;   // what the complaint goes on with
    } cases[] = {
        {{"monitor", "--format", "json"}, "<- 06 22 ", ""},
        {{"params", "write", "1=4"}, "<- 06 25 ", "; the write did not finish"},
        {{"picture", "download", "picture.bmp"}, "<- 06 20 ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        support::TempFolder folder;
        support::SimProcess sim({"--no-pacing", "--verbose", "--latency", "100"},
                                folder.File("sim.log"));
        const std::string device = sim.Device();
        ASSERT_FALSE(device.empty());
        std::vector<std::string> arguments = c.arguments;
        if (arguments.back() == "picture.bmp") {
            arguments.back() = folder.File("picture.bmp");
        }
        arguments.insert(arguments.end(), {"--port", device});
        CtlProcess process(arguments);
        const auto deadline = Clock::now() + 5s;
        while (folder.Read("sim.log").find(c.request) == std::string::npos &&
               Clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_NE(folder.Read("sim.log").find(c.request), std::string::npos);

        sim.Kill();
        const auto killed = Clock::now();
        EXPECT_EQ(RunToEnd(process, 10000ms), 3);
        EXPECT_LT(Clock::now() - killed, 3000ms); // the poll's time-outs alone take 5 s
        const std::vector<std::string> lines = Lines(process.Err());
        ASSERT_FALSE(lines.empty());
        const std::string gone = "vx30ctl: the port " + device + " is gone: ";
        EXPECT_EQ(lines.back().rfind(gone, 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(": Input/output error"), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.after), std::string::npos) << lines.back();
        EXPECT_FALSE(std::ifstream(folder.File("picture.bmp")).good());
    }
}

// The logger says so too, saves the day file, and opens the port again
// when it is back.
TEST(CtlEndToEnd, TheLogNamesAVanishedPortAndGoesOnWhenItIsBack) {
    support::TempFolder folder;
    const std::string link = folder.File("port");
    auto sim = std::make_unique<support::SimProcess>(
        std::vector<std::string>{"--no-pacing", "--link", link});
    ASSERT_FALSE(sim->Device().empty());
    CtlProcess log({"log", "--port", link, "--dir", folder.Path()});
    ASSERT_TRUE(log.WaitForErr("connected to VX3024060017", 3000ms)) << log.Err();
    std::this_thread::sleep_for(2500ms);

    sim->Kill();
    ASSERT_TRUE(log.WaitForErr("is gone: ", 1000ms)) << log.Err();
    EXPECT_TRUE(log.WaitForErr("saved ", 1000ms)) << log.Err();
    sim = std::make_unique<support::SimProcess>(
        std::vector<std::string>{"--no-pacing", "--link", link});
    ASSERT_FALSE(sim->Device().empty());
    ASSERT_TRUE(log.WaitForErr("port open again; connecting", 7000ms)) << log.Err();
    ASSERT_TRUE(log.WaitForErr("(continuing the day's file)", 3000ms)) << log.Err();
    log.Signal(SIGTERM);
    ASSERT_EQ(RunToEnd(log, 3000ms), 0) << log.Err();

    const std::vector<std::string> lines = Lines(log.Err());
    const auto gone = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(" is gone: ") != std::string::npos;
    });
    ASSERT_NE(gone, lines.end());
    EXPECT_NE(gone->find(" the port " + link + " is gone: "), std::string::npos) << *gone;
    EXPECT_NE(gone->find("; trying again in 5 s"), std::string::npos) << *gone;
    int seconds = 0;
    EXPECT_EQ(FileSize(StoppedDayFile(log.Err(), seconds)), 1123200);
    EXPECT_GE(seconds, 2); // those before the loss are kept
}

TEST(CtlEndToEnd, ADownloadFromAControllerWithoutAPictureEndsRedAndWritesNothing) {
    support::SimProcess sim({"--no-pacing", "--no-picture"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    support::TempFolder folder;
    CtlProcess download({"picture", "download", folder.File("none.bmp"), "--port", device});
    EXPECT_EQ(RunToEnd(download), 3);
    EXPECT_NE(download.Err().find("holds no picture of its own"), std::string::npos)
        << download.Err();
    EXPECT_TRUE(folder.Names().empty());
}

// Five unanswered marker reads end a download red whether the controller
// answered "no picture" or the answers were lost: only the first may be
// reported as a controller without a picture. Every second reply lost
// takes each marker answer, as the requests of a poll cycle fall.
TEST(CtlEndToEnd, ADownloadSaysNoPictureOnlyWhenTheControllerSaidSo) {
    const struct {
        std::vector<std::string> simArguments;
        std::string line;
    } cases[] = {
        {{"--no-pacing", "--no-picture"},
         "vx30ctl: the controller holds no picture of its own to download"},
        {{"--no-pacing", "--drop-every", "2"},
         "vx30ctl: the transfer failed: the controller did not answer 5 requests in a row for "
         "its picture marker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.simArguments));
        support::SimProcess sim(c.simArguments);
        const std::string device = sim.Device();
        ASSERT_FALSE(device.empty());
        support::TempFolder folder;
        CtlProcess download({"picture", "download", folder.File("p.bmp"), "--port", device});
        // Five unanswered requests, each after its full time-out, take about
        // 15 s: more under the sanitizers on a loaded machine.
        EXPECT_EQ(RunToEnd(download, 60000ms), 3);
        EXPECT_EQ(Lines(download.Err()), std::vector<std::string>{c.line});
        EXPECT_TRUE(folder.Names().empty());
    }
}

TEST(CtlEndToEnd, APortThatCannotBeOpenedEndsWithExitThree) {
    support::TempFolder folder;
    folder.Write("notes.txt", "not a port\n");
    const struct {
        std::string port;
        std::string line;
    } ports[] = {
        {"/dev/vx30-no-such-port",
         "vx30ctl: /dev/vx30-no-such-port: open: No such file or directory"},
        {"/dev/null", "vx30ctl: /dev/null is not a serial port"},
        {folder.File("notes.txt"),
         "vx30ctl: " + folder.File("notes.txt") + " is not a serial port"},
    };
    for (const auto& p : ports) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"monitor", "--port", p.port},
              std::vector<std::string>{"params", "read", "--port", p.port},
              std::vector<std::string>{"log", "--port", p.port, "--dir", folder.Path()}}) {
            SCOPED_TRACE(::testing::PrintToString(arguments));
            CtlProcess process(arguments);
            EXPECT_EQ(RunToEnd(process, 3000ms), 3);
            EXPECT_EQ(Lines(process.Err()), std::vector<std::string>{p.line});
        }
    }
}

// A file the tools cannot use is named with the system's reason.
TEST(CtlEndToEnd, FileFailuresSayWhy) {
    support::TempFolder folder;
    folder.Write("file", "x");
    folder.Write("Record", "x");
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"log", "--port", "/dev/null", "--dir", folder.File("file/sub")},
         "vx30ctl: cannot make the folder " + folder.File("file/sub/Record") + ": Not a directory"},
        {{"log", "--port", "/dev/null", "--dir", folder.Path()},
         "vx30ctl: cannot make the folder " + folder.File("Record") + ": Not a directory"},
        // A regular file whose reading fails (as root, permissions would not).
        {{"export", "/proc/self/mem"},
         "vx30ctl: /proc/self/mem: cannot be read: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        CtlProcess process(c.arguments);
        EXPECT_EQ(RunToEnd(process, 3000ms), 1);
        EXPECT_EQ(Lines(process.Err()), std::vector<std::string>{c.line});
        EXPECT_TRUE(process.Out().empty());
    }
}

TEST(CtlEndToEnd, AWrongCommandLineEndsWithExitTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"monitor"},
        {"monitor", "--port"},
        {"monitor", "--port", "/dev/null", "--format", "xml"},
        {"monitor", "--port", "/dev/null", "--seconds", "soon"},
        {"monitor", "--port", "/dev/null", "--slave", "255"},
        {"picture", "upload", "--port", "/dev/null"},
        {"picture", "rotate", "x.bmp", "--port", "/dev/null"},
        {"picture", "default", "x.bmp", "--port", "/dev/null"},
        {"params", "write", "--port", "/dev/null", "4=1"},
        {"params", "write", "--port", "/dev/null", "1=11"},
        {"params", "write", "--port", "/dev/null"},
        {"params", "read", "--port", "/dev/null", "--lang", "7"},
        {"log", "--port", "/dev/null", "now"},
        {"export"},
        {"frame", "06 08"},
        {"frame", "0G"},
        {"frame", ""}, // no byte: not the CRC of nothing
        {"frame", " 6"},
        {"monitor", "--port", "/dev/null", "--port", "/dev/zero"},
        {"params", "read", "--port", "/dev/null", "--lang", "1", "--lang=2"},
        {"export", "x.rec", "--all", "--all"},
        {"ports", "--all"},
        // A wrong option is named even when --help is asked for too.
        {"monitor", "--help", "--bogus"},
        // An empty value is no port, and takes nothing after it as one.
        {"monitor", "--port=", "--seconds", "1"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        CtlProcess process(arguments);
        EXPECT_EQ(RunToEnd(process, 3000ms), 2);
        const std::vector<std::string> lines = Lines(process.Err());
        if (arguments.empty()) {
            EXPECT_NE(process.Err().find("Usage: vx30ctl"), std::string::npos);
        } else {
            EXPECT_EQ(lines.size(), 1u) << process.Err();
        }
        EXPECT_TRUE(process.Out().empty());
    }
}

// Output that could not be written is no success: with standard output on a
// full disk every command that prints ends with exit 1 and says why.
TEST(CtlEndToEnd, EveryCommandThatPrintsFailsWhenItsOutputIsLost) {
    support::SimProcess sim({"--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    support::TempFolder folder;
    std::string day(1123200, '\0');
    day[3600] = 1; // 01:00:00 recorded
    folder.Write("day.rec", day);

    std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"help"},
        {"frame", "060800001234"},
        {"export", folder.File("day.rec")},
        {"export", folder.File("day.rec"), "--item", "1"},
        {"params", "read", "--port", device},
        {"params", "read", "--port", device, "--format", "json"},
        {"params", "write", "--port", device, "1=7"},
        {"monitor", "--port", device, "--seconds", "2"},
        {"monitor", "--port", device, "--seconds", "2", "--format", "json"},
    };
    for (const char* command :
         {"ports", "monitor", "log", "picture", "params", "export", "frame"}) {
        cases.push_back({command, "--help"});
    }
    // This machine may have no serial port to list, and an empty list is
    // no lost output.
    if (!ListPorts().empty()) {
        cases.push_back({"ports"});
    }
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        CtlProcess process(arguments, "/dev/full");
        EXPECT_EQ(RunToEnd(process), 1);
        EXPECT_EQ(Lines(process.Err()),
                  std::vector<std::string>{"vx30ctl: cannot write the output: " +
                                           std::string(std::strerror(ENOSPC))});
    }
    // The write went through all the same.
    CtlProcess read({"params", "read", "--port", device});
    ASSERT_EQ(RunToEnd(read), 0) << read.Err();
    const std::vector<std::string> lines = Lines(read.Out());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].rfind("  1  LCD Brightness "), 0u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 9), "  7  70 %") << lines[2];
}

TEST(CtlEndToEnd, EveryCommandExplainsItself) {
    for (const char* command :
         {"ports", "monitor", "log", "picture", "params", "export", "frame"}) {
        CtlProcess process({command, "--help"});
        EXPECT_EQ(RunToEnd(process, 3000ms), 0) << command;
        EXPECT_EQ(process.Out().rfind(std::string("Usage: vx30ctl ") + command, 0), 0u)
            << process.Out();
    }
    CtlProcess frame({"frame", "060800001234"});
    EXPECT_EQ(RunToEnd(frame, 3000ms), 0);
    EXPECT_EQ(frame.Out(), "06 08 00 00 12 34 EC CB\n");
}

} // namespace
} // namespace vx30::ctl
