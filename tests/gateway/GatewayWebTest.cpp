// The gateway's web page end to end: vx30ctl gateway --http against real
// vx30-sim processes on pseudo-terminals, read over loopback HTTP. No broker:
// the page alone is a whole setup.

#include "GatewayRig.h"
#include "HttpGet.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;
using ctl::test::CtlProcess;

const std::vector<std::string> ThreeNames = {"gen-a", "gen-b", "gen-c"};

std::vector<std::string> WebGatewayArguments(const std::vector<std::string>& names,
                                             const SimulatorSet& sims,
                                             const support::TempFolder& folder) {
    std::vector<std::string> arguments = {"gateway",      "--http",        "127.0.0.1:0",
                                          "--gateway-id", "test-gw",       "--record-dir",
                                          folder.Path(),  "--no-discovery"};
    for (size_t i = 0; i < names.size(); ++i) {
        arguments.push_back("--port");
        arguments.push_back(names[i] + "=" + sims.LinkPath(i));
    }
    return arguments;
}

// The port the gateway says it serves on; 0 when it did not say so in time.
int WebPort(const CtlProcess& gateway) {
    const std::regex said(R"(web page at http://127\.0\.0\.1:(\d+)/)");
    std::smatch match;
    int port = 0;
    WaitUntil(
        [&] {
            const std::string err = gateway.Err();
            if (std::regex_search(err, match, said)) {
                port = std::stoi(match[1]);
            }
            return port != 0;
        },
        10s);
    return port;
}

Json GetJson(int port, const std::string& target) {
    const HttpAnswer answer = HttpGet(port, target);
    if (answer.Status != 200) {
        return Json();
    }
    return Json::parse(answer.Body, nullptr, false);
}

Json CardOf(const Json& fleet, const std::string& name) {
    if (!fleet.is_object() || !fleet.contains("controllers")) {
        return Json();
    }
    for (const Json& card : fleet.at("controllers")) {
        if (card.value("name", "") == name) {
            return card;
        }
    }
    return Json();
}

bool LinkUp(int port, const std::string& name) {
    const Json card = CardOf(GetJson(port, "/api/controllers"), name);
    return card.is_object() && card.value("link_up", false) && card.at("meters").is_array();
}

TEST(GatewayWeb, ServesTheSimulatorsValuesCodesAndLinkState) {
    support::TempFolder folder;
    SimulatorSet sims(folder);
    for (size_t i = 0; i < 3; ++i) {
        sims.Start(i);
    }
    CtlProcess gateway(WebGatewayArguments(ThreeNames, sims, folder));
    const int port = WebPort(gateway);
    ASSERT_NE(port, 0) << gateway.Err();

    for (const std::string& name : ThreeNames) {
        ASSERT_TRUE(WaitUntil([&] { return LinkUp(port, name); }, 10s)) << name << "\n"
                                                                        << gateway.Err();
    }
    const Json fleet = GetJson(port, "/api/controllers");
    ASSERT_EQ(fleet.at("controllers").size(), 3u);
    ASSERT_EQ(fleet.at("gateways").size(), 1u);
    EXPECT_EQ(fleet.at("gateways").at(0).at("id"), "test-gw");
    EXPECT_TRUE(fleet.at("gateways").at(0).at("online").get<bool>());
    for (size_t i = 0; i < 3; ++i) {
        const Json card = CardOf(fleet, ThreeNames[i]);
        EXPECT_EQ(card.at("barcode"), BarCodeOf(i));
        EXPECT_EQ(card.at("gateway"), "test-gw");
        EXPECT_EQ(card.at("codes"), 5) << "the simulator holds five codes";
        ASSERT_EQ(card.at("meters").size(), 16u);
        // The simulator's engine runs: a speed, a coolant temperature and a
        // battery voltage in their gauges' ranges.
        EXPECT_GT(card.at("meters").at(0).get<double>(), 0) << card.dump();
        EXPECT_GT(card.at("meters").at(1).get<double>(), 0) << card.dump();
        EXPECT_GT(card.at("meters").at(3).get<double>(), 6) << card.dump();
        EXPECT_FALSE(card.at("last_cycle_ms").is_null());
    }

    const Json a = GetJson(port, "/api/controllers/gen-a");
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a.at("firmware"), "2.10");
    ASSERT_EQ(a.at("items").size(), 67u);
    EXPECT_EQ(a.at("items").at(40).at("spn"), 190);
    EXPECT_FALSE(a.at("items").at(40).at("value").get<std::string>().empty());
    ASSERT_EQ(a.at("trouble_codes").size(), 5u);
    EXPECT_EQ(a.at("trouble_codes").at(0).at("no"), 1);
    const Json& frames = a.at("frames");
    EXPECT_GT(frames.at("sent").get<uint64_t>(), 0u);
    EXPECT_GT(frames.at("answered").get<uint64_t>(), 0u);
    EXPECT_LE(frames.at("answered").get<uint64_t>(), frames.at("sent").get<uint64_t>());

    // A poll cycle every 500 ms: the time of the last one moves on.
    const int64_t before = CardOf(GetJson(port, "/api/controllers"), "gen-b").at("last_cycle_ms");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Json card = CardOf(GetJson(port, "/api/controllers"), "gen-b");
            return card.is_object() && card.at("last_cycle_ms").get<int64_t>() > before;
        },
        3s));

    // A code added at the controller: on its page with its event from the
    // history.
    ASSERT_TRUE(sims.Control(0, "add 111 1"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Json page = GetJson(port, "/api/controllers/gen-a");
            return page.is_object() && page.at("trouble_codes").size() == 6u &&
                   page.at("trouble_codes").at(0).at("spn") == 111;
        },
        3s))
        << GetJson(port, "/api/controllers/gen-a").dump();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Json events = GetJson(port, "/api/controllers/gen-a/events");
            if (!events.is_object()) {
                return false;
            }
            for (const Json& event : events.at("events")) {
                if (event.value("kind", "") == "code-appeared" && event.value("spn", 0) == 111 &&
                    event.value("fmi", 0) == 1 && event.value("id", 0) > 0) {
                    return true;
                }
            }
            return false;
        },
        3s))
        << GetJson(port, "/api/controllers/gen-a/events").dump();

    // The metrics of each controller, with its labels.
    const HttpAnswer metrics = HttpGet(port, "/metrics");
    ASSERT_EQ(metrics.Status, 200);
    for (size_t i = 0; i < 3; ++i) {
        const std::string labels = "{controller=\"" + ThreeNames[i] + "\",barcode=\"" +
                                   BarCodeOf(i) + "\",gateway=\"test-gw\"}";
        EXPECT_NE(metrics.Body.find("vx30_link_up" + labels + " 1"), std::string::npos)
            << metrics.Body.substr(0, 3000);
    }

    // One simulator gone: its card shows the link down with the reason,
    // the others go on.
    sims.Kill(1);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Json card = CardOf(GetJson(port, "/api/controllers"), "gen-b");
            return card.is_object() && !card.value("link_up", true) &&
                   card.value("condition", "") == "link-down" &&
                   !card.value("link_reason", "").empty();
        },
        3s))
        << CardOf(GetJson(port, "/api/controllers"), "gen-b").dump();
    EXPECT_TRUE(LinkUp(port, "gen-a"));
    EXPECT_TRUE(LinkUp(port, "gen-c"));

    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

TEST(GatewayWeb, ServesTheCurvesOfTheDayFilesItSaved) {
    support::TempFolder folder;
    SimulatorSet sims(folder);
    sims.Start(0);
    {
        CtlProcess gateway(WebGatewayArguments({"gen-a"}, sims, folder));
        const int port = WebPort(gateway);
        ASSERT_NE(port, 0) << gateway.Err();
        ASSERT_TRUE(WaitUntil([&] { return LinkUp(port, "gen-a"); }, 10s)) << gateway.Err();
        // A few recorded seconds; the stop saves the day file.
        std::this_thread::sleep_for(3s);
        gateway.Signal(SIGTERM);
        ASSERT_EQ(gateway.Wait(10s), 0) << gateway.Err();
    }
    CtlProcess gateway(WebGatewayArguments({"gen-a"}, sims, folder));
    const int port = WebPort(gateway);
    ASSERT_NE(port, 0) << gateway.Err();
    ASSERT_TRUE(WaitUntil([&] { return LinkUp(port, "gen-a"); }, 10s)) << gateway.Err();
    const Json days = GetJson(port, "/api/controllers/gen-a/days");
    ASSERT_TRUE(days.is_object()) << gateway.Err();
    ASSERT_EQ(days.at("days").size(), 1u) << days.dump();
    const std::string day = days.at("days").at(0);
    const Json curve = GetJson(port, "/api/controllers/gen-a/curve?item=1&day=" + day);
    ASSERT_TRUE(curve.is_object());
    EXPECT_FALSE(curve.at("points").empty()) << curve.dump();
    EXPECT_EQ(HttpGet(port, "/api/controllers/gen-a/curve?item=1&day=19990101").Status, 404);

    // The events of the first run come from the history, not from what
    // this run has seen.
    const Json events = GetJson(port, "/api/controllers/gen-a/events");
    size_t linkUps = 0;
    for (const Json& event : events.at("events")) {
        linkUps += event.value("kind", "") == "link-up" ? 1 : 0;
    }
    EXPECT_GE(linkUps, 2u) << events.dump();
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

struct RefusedCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Said;
};

class GatewayWebOptions : public testing::TestWithParam<RefusedCase> {};

TEST_P(GatewayWebOptions, AreRefusedWithAReason) {
    std::vector<std::string> arguments = {"gateway", "--port", "gen-a=/dev/null"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    CtlProcess gateway(arguments);
    EXPECT_EQ(gateway.Wait(10s), 2) << gateway.Err();
    EXPECT_NE(gateway.Err().find(GetParam().Said), std::string::npos) << gateway.Err();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayWebOptions,
    testing::Values(RefusedCase{"NeitherBrokerNorPage", {}, "--http ADDRESS:PORT"},
                    RefusedCase{"PasswordWithoutTls",
                                {"--http", "127.0.0.1:0", "--http-password-file", "/dev/null"},
                                "needs TLS"},
                    RefusedCase{"CertificateWithoutKey",
                                {"--http", "127.0.0.1:0", "--http-cert", "/dev/null"},
                                "go together"},
                    RefusedCase{
                        "PageFilesWithoutPage",
                        {"--mqtt", "mqtt://127.0.0.1:1", "--http-cert", "a", "--http-key", "b"},
                        "need --http"},
                    RefusedCase{"BrokerOptionWithoutBroker",
                                {"--http", "127.0.0.1:0", "--mqtt-username", "u"},
                                "give --mqtt"},
                    RefusedCase{"BadAddress", {"--http", "localhost"}, "ADDRESS:PORT"},
                    RefusedCase{"UnbracketedIpv6", {"--http", "::1:8080"}, "brackets"}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.Name); });

} // namespace
} // namespace vx30::gateway::test
