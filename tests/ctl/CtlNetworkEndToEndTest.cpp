// vx30ctl through serial device servers: vx30-sim serving a TCP port
// itself, and Debian's ser2net in front of the simulator's pseudo-terminal
// as raw TCP and as RFC 2217.

#include "CtlProcess.h"
#include "picture/BitmapBytes.h"
#include "support/Ser2netProcess.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "picture/CoverBitmapRead.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sstream>
#include <thread>

namespace vx30::ctl {
namespace {

using namespace std::chrono_literals;
using support::Ser2netMode;
using support::Ser2netProcess;
using support::SimProcess;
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

nlohmann::json LastJsonLine(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty()) {
        return nlohmann::json();
    }
    nlohmann::json json = nlohmann::json::parse(lines.back(), nullptr, false);
    return json.is_discarded() ? nlohmann::json() : json;
}

enum class Route { SimListen, Ser2netRaw, Ser2netRfc2217 };

struct RouteCase {
    const char* Case;
    Route Way;
};

// A controller reached one way: the simulator (its pseudo-terminal kept
// for comparison) and, for the ser2net routes, ser2net in front of it.
class ServedController {
public:
    ServedController(Route route, const std::vector<std::string>& simArguments) {
        std::vector<std::string> arguments = simArguments;
        if (route == Route::SimListen) {
            arguments.insert(arguments.end(), {"--listen", "tcp://127.0.0.1:0"});
        }
        sim_ = std::make_unique<SimProcess>(arguments);
        const std::string first = sim_->Device();
        if (route == Route::SimListen) {
            address_ = first;
            return;
        }
        device_ = first;
        if (first.empty()) {
            return;
        }
        const Ser2netMode mode =
            route == Route::Ser2netRfc2217 ? Ser2netMode::Rfc2217 : Ser2netMode::Raw;
        server_ = std::make_unique<Ser2netProcess>(first, mode);
        if (server_->Ready()) {
            address_ = server_->Address(mode);
        }
    }

    const std::string& Address() const { return address_; }
    Ser2netProcess& Server() { return *server_; }

private:
    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<Ser2netProcess> server_;
    std::string device_;
    std::string address_;
};

class NetworkRouteTest : public ::testing::TestWithParam<RouteCase> {
protected:
    void SetUp() override {
        if (GetParam().Way != Route::SimListen && !Ser2netProcess::Installed()) {
            GTEST_SKIP() << "ser2net is not installed (scripts/install-deps)";
        }
    }
};

std::string MonitorJson(const std::string& port) {
    CtlProcess monitor({"monitor", "--port", port, "--seconds", "2.5", "--format", "json"});
    EXPECT_EQ(monitor.Wait(20000ms), 0) << port << ": " << monitor.Err();
    EXPECT_TRUE(monitor.Err().empty()) << monitor.Err();
    return monitor.Out();
}

// The values and trouble codes read through the network are those the same
// controller gives over its pseudo-terminal.
TEST_P(NetworkRouteTest, MonitorShowsWhatThePseudoTerminalShows) {
    const std::vector<std::string> simArguments{"--no-pacing", "--adtc", "10", "--alert"};
    SimProcess local(simArguments);
    const std::string device = local.Device();
    ASSERT_FALSE(device.empty());
    ServedController remote(GetParam().Way, simArguments);
    ASSERT_FALSE(remote.Address().empty());

    const nlohmann::json direct = LastJsonLine(MonitorJson(device));
    const nlohmann::json networked = LastJsonLine(MonitorJson(remote.Address()));
    ASSERT_FALSE(direct.is_null());
    ASSERT_FALSE(networked.is_null());
    EXPECT_EQ(networked.at("identity"), direct.at("identity"));
    EXPECT_EQ(networked.at("adtc"), direct.at("adtc"));
    EXPECT_EQ(networked.at("alert"), direct.at("alert"));
    const nlohmann::json& items = networked.at("items");
    ASSERT_EQ(items.size(), direct.at("items").size());
    // The engine's steady rows; the others move with the engine's jitter.
    for (const int row :
         {3, 7, 9, 10, 15, 16, 17, 23, 24, 25, 28, 31, 40, 47, 50, 52, 54, 59, 60, 62, 63, 64}) {
        EXPECT_EQ(items.at(row - 1), direct.at("items").at(row - 1)) << "row " << row;
    }
}

// The cover picture is mostly 0xFF: every one of them must survive the
// telnet doubling both ways.
TEST_P(NetworkRouteTest, AnUploadedPictureDownloadsAgainBitForBit) {
    ServedController remote(GetParam().Way, {"--no-pacing"});
    ASSERT_FALSE(remote.Address().empty());
    support::TempFolder folder;
    vx30::test::BitmapFields fields;
    fields.infoSize = 124;
    fields.height = -240;
    const std::vector<uint8_t> bytes = vx30::test::BitmapBytes(fields);
    folder.Write("up.bmp", std::string(bytes.begin(), bytes.end()));
    uint8_t sent[CoverPictureBytes];
    ASSERT_EQ(DecodeCoverBitmap(bytes.data(), bytes.size(), sent).Status,
              CoverBitmapStatus::Loaded);

    CtlProcess upload({"picture", "upload", folder.File("up.bmp"), "--port", remote.Address()});
    ASSERT_EQ(upload.Wait(60000ms), 0) << upload.Err();
    CtlProcess download(
        {"picture", "download", folder.File("down.bmp"), "--port", remote.Address()});
    ASSERT_EQ(download.Wait(60000ms), 0) << download.Err();

    uint8_t received[CoverPictureBytes] = {};
    const CoverBitmapResult read = ReadCoverBitmap(folder.File("down.bmp"), received);
    ASSERT_EQ(read.Status, CoverBitmapStatus::Loaded) << read.Error;
    EXPECT_EQ(std::memcmp(received, sent, CoverPictureBytes), 0);
}

TEST_P(NetworkRouteTest, WrittenParametersReadBack) {
    ServedController remote(GetParam().Way, {"--no-pacing"});
    ASSERT_FALSE(remote.Address().empty());
    CtlProcess write({"params", "write", "--port", remote.Address(), "1=8", "13=5000"});
    ASSERT_EQ(write.Wait(20000ms), 0) << write.Err();
    CtlProcess read({"params", "read", "--port", remote.Address(), "--format", "json"});
    ASSERT_EQ(read.Wait(20000ms), 0) << read.Err();
    const nlohmann::json json = LastJsonLine(read.Out());
    ASSERT_FALSE(json.is_null()) << read.Out();
    EXPECT_EQ(json.at("parameters").at(0).at("value"), 8);
    EXPECT_EQ(json.at("parameters").at(12).at("value"), 5000);
}

INSTANTIATE_TEST_SUITE_P(Routes, NetworkRouteTest,
                         ::testing::Values(RouteCase{"SimListen", Route::SimListen},
                                           RouteCase{"Ser2netRaw", Route::Ser2netRaw},
                                           RouteCase{"Ser2netRfc2217", Route::Ser2netRfc2217}),
                         [](const auto& row) { return std::string(row.param.Case); });

class Ser2netTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Ser2netProcess::Installed()) {
            GTEST_SKIP() << "ser2net is not installed (scripts/install-deps)";
        }
    }
};

// A server that passes bytes raw never answers the COM-PORT-OPTION.
TEST_F(Ser2netTest, Rfc2217ToARawServerIsOneClearError) {
    ServedController remote(Route::Ser2netRaw, {"--no-pacing"});
    ASSERT_FALSE(remote.Address().empty());
    const std::string hostPort = "127.0.0.1:" + std::to_string(remote.Server().Port());
    CtlProcess monitor({"monitor", "--port", "rfc2217://" + hostPort});
    EXPECT_EQ(monitor.Wait(20000ms), 3);
    EXPECT_EQ(Lines(monitor.Err()), std::vector<std::string>{"vx30ctl: the server at " + hostPort +
                                                             " would not set 38400 8N1"});
}

TEST_F(Ser2netTest, ANewClientTakesThePortAndTheOldOneSaysSoAndTriesAgain) {
    ServedController remote(Route::Ser2netRfc2217, {"--no-pacing"});
    ASSERT_FALSE(remote.Address().empty());
    support::TempFolder folder;
    CtlProcess log({"log", "--port", remote.Address(), "--dir", folder.Path()});
    ASSERT_TRUE(log.WaitForErr("connected to VX3024060017", 10000ms)) << log.Err();

    CtlProcess monitor(
        {"monitor", "--port", remote.Address(), "--seconds", "1", "--format", "json"});
    ASSERT_TRUE(
        log.WaitForErr("is gone: the server closed the connection; trying again in 5 s", 5000ms))
        << log.Err();
    ASSERT_EQ(monitor.Wait(20000ms), 0) << monitor.Err();
    EXPECT_FALSE(LastJsonLine(monitor.Out()).is_null());
    // The monitor has ended: the log takes the port back.
    ASSERT_TRUE(log.WaitForErr("port open again; connecting", 10000ms)) << log.Err();
    EXPECT_TRUE(log.WaitForErr("(continuing the day's file)", 10000ms)) << log.Err();
    log.Signal(SIGTERM);
    EXPECT_EQ(log.Wait(5000ms), 0) << log.Err();
}

TEST_F(Ser2netTest, TheLogReconnectsAfterTheServerRestarts) {
    ServedController remote(Route::Ser2netRaw, {"--no-pacing"});
    ASSERT_FALSE(remote.Address().empty());
    support::TempFolder folder;
    CtlProcess log({"log", "--port", remote.Address(), "--dir", folder.Path()});
    ASSERT_TRUE(log.WaitForErr("connected to VX3024060017", 10000ms)) << log.Err();

    remote.Server().Stop();
    ASSERT_TRUE(log.WaitForErr("the port " + remote.Address() + " is gone: ", 5000ms)) << log.Err();
    // Still down at the next try: refused, and tried again.
    ASSERT_TRUE(log.WaitForErr(remote.Address() + ": connect: Connection refused", 10000ms))
        << log.Err();
    remote.Server().Start();
    ASSERT_TRUE(remote.Server().Ready());
    ASSERT_TRUE(log.WaitForErr("(continuing the day's file)", 15000ms)) << log.Err();
    log.Signal(SIGTERM);
    EXPECT_EQ(log.Wait(5000ms), 0) << log.Err();
}

// vx30-sim --listen serves one client; a second is closed at once, and the
// first goes on undisturbed.
TEST(SimListen, ASecondClientIsRefusedAtOnce) {
    ServedController remote(Route::SimListen, {"--no-pacing"});
    ASSERT_FALSE(remote.Address().empty());
    CtlProcess monitor(
        {"monitor", "--port", remote.Address(), "--seconds", "4", "--format", "json"});
    // Its first poll cycle shows it holds the port.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (monitor.Out().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(monitor.Out().empty()) << monitor.Err();

    const uint16_t port =
        static_cast<uint16_t>(std::stoi(remote.Address().substr(remote.Address().rfind(':') + 1)));
    const int second = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ASSERT_EQ(::connect(second, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    pollfd wait{second, POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 5000), 1);
    char byte = 0;
    EXPECT_EQ(::recv(second, &byte, 1, 0), 0); // closed by the simulator
    ::close(second);

    ASSERT_EQ(monitor.Wait(20000ms), 0) << monitor.Err();
    EXPECT_TRUE(monitor.Err().empty()) << monitor.Err();
    EXPECT_GE(Lines(monitor.Out()).size(), 2u);
}

} // namespace
} // namespace vx30::ctl
