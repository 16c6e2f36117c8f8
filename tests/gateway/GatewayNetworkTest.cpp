// The gateway polling a controller behind a serial device server: the
// simulator serving a TCP port, stopped and started again on the same port.

#include "GatewayRig.h"
#include "support/Ser2netProcess.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;
using ctl::test::CtlProcess;

TEST(GatewayNetwork, AServerThatGoesAwayIsReconnectedAndPolledAgain) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port());
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    const std::string address = "tcp://127.0.0.1:" + std::to_string(support::FreeLoopbackPort());
    const std::vector<std::string> simArguments{"--listen", address, "--barcode", BarCodeOf(0),
                                                "--no-pacing"};
    auto sim = std::make_unique<support::SimProcess>(simArguments);
    ASSERT_EQ(sim->Device(), address);
    CtlProcess gateway({"gateway", "--mqtt", broker.Url(), "--gateway-id", "test-gw",
                        "--record-dir", folder.Path(), "--port", "gen-a=" + address});
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Last("vx30/gen-a/status") == "online"; }, 10s))
        << gateway.Err();

    sim->Kill();
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Last("vx30/gen-a/status") == "offline"; }, 10s))
        << gateway.Err();
    EXPECT_TRUE(gateway.WaitForErr("the port " + address + " is gone: ", 5000ms)) << gateway.Err();

    sim = std::make_unique<support::SimProcess>(simArguments);
    ASSERT_EQ(sim->Device(), address);
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Last("vx30/gen-a/status") == "online"; }, 20s))
        << gateway.Err();
    const size_t before = subscriber.On("vx30/gen-a/values").size();
    EXPECT_TRUE(
        WaitUntil([&] { return subscriber.On("vx30/gen-a/values").size() >= before + 2; }, 10s));
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10000ms), 0) << gateway.Err();
}

} // namespace
} // namespace vx30::gateway::test
