// vx30ctl dashboard end to end: two gateways polling vx30-sim processes
// publish to one real mosquitto on 127.0.0.1, and one dashboard serves all
// their controllers from the broker. And the feed alone, message by message.

#include "GatewayRig.h"
#include "HttpGet.h"
#include "gateway/DashboardFeed.h"
#include "gateway/WebTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <regex>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;
using ctl::test::CtlProcess;

int WebPortOf(const CtlProcess& process) {
    const std::regex said(R"(web page at http://127\.0\.0\.1:(\d+)/)");
    int port = 0;
    WaitUntil(
        [&] {
            std::smatch match;
            const std::string err = process.Err();
            if (std::regex_search(err, match, said)) {
                port = std::stoi(match[1]);
            }
            return port != 0;
        },
        10s);
    return port;
}

Json Fleet(int port) {
    const HttpAnswer answer = HttpGet(port, "/api/controllers");
    return answer.Status == 200 ? Json::parse(answer.Body, nullptr, false) : Json();
}

Json Card(int port, const std::string& name) {
    const Json fleet = Fleet(port);
    if (!fleet.is_object()) {
        return Json();
    }
    for (const Json& card : fleet.at("controllers")) {
        if (card.value("name", "") == name) {
            return card;
        }
    }
    return Json();
}

bool Running(int port, const std::string& name, const std::string& gateway) {
    const Json card = Card(port, name);
    return card.is_object() && card.value("link_up", false) && card.at("meters").is_array() &&
           card.value("gateway", "") == gateway && card.value("gateway_online", false);
}

std::vector<std::string> GatewayOf(const std::string& id, const BrokerProcess& broker,
                                   const std::string& folder,
                                   const std::vector<std::pair<std::string, std::string>>& ports) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments = {
        "gateway", "--mqtt",       broker.Url(), "--gateway-id",
        id,        "--record-dir", folder,       "--no-discovery"};
    for (const auto& [name, path] : ports) {
        arguments.push_back("--port");
        arguments.push_back(name + "=" + path);
    }
    return arguments;
}

TEST(Dashboard, ShowsTheControllersOfTwoGatewaysAndAKilledGatewaysAsUnavailable) {
    support::TempFolder folder;
    BrokerProcess broker;
    SimulatorSet sims(folder);
    for (size_t i = 0; i < 3; ++i) {
        sims.Start(i);
    }
    CtlProcess north(GatewayOf("north", broker, folder.File("north"),
                               {{"gen-a", sims.LinkPath(0)}, {"gen-b", sims.LinkPath(1)}}));
    CtlProcess south(
        GatewayOf("south", broker, folder.File("south"), {{"gen-c", sims.LinkPath(2)}}));
    CtlProcess dashboard({"dashboard", "--mqtt", broker.Url(), "--http", "127.0.0.1:0"});
    const int port = WebPortOf(dashboard);
    ASSERT_NE(port, 0) << dashboard.Err();

    for (const auto& [name, gateway] : std::vector<std::pair<std::string, std::string>>{
             {"gen-a", "north"}, {"gen-b", "north"}, {"gen-c", "south"}}) {
        ASSERT_TRUE(WaitUntil([&] { return Running(port, name, gateway); }, 15s))
            << name << ": " << Card(port, name).dump() << "\n"
            << dashboard.Err() << north.Err() << south.Err();
    }
    const Json a = Card(port, "gen-a");
    EXPECT_EQ(a.at("barcode"), BarCodeOf(0));
    EXPECT_EQ(a.at("codes"), 5);
    // The engine speed gauge from the item list's text.
    EXPECT_GT(a.at("meters").at(0).get<double>(), 0) << a.dump();
    const HttpAnswer full = HttpGet(port, "/api/controllers/gen-c");
    ASSERT_EQ(full.Status, 200);
    const Json c = Json::parse(full.Body);
    EXPECT_EQ(c.at("items").size(), 67u);
    EXPECT_EQ(c.at("trouble_codes").size(), 5u);
    EXPECT_EQ(c.at("firmware"), "2.10");

    // A new code: its adtc and its event reach the dashboard.
    ASSERT_TRUE(sims.Control(0, "add 111 1"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const HttpAnswer events = HttpGet(port, "/api/controllers/gen-a/events");
            const Json list = Json::parse(events.Body, nullptr, false);
            if (!list.is_object()) {
                return false;
            }
            for (const Json& event : list.at("events")) {
                if (event.value("kind", "") == "code-appeared" && event.value("spn", 0) == 111) {
                    return true;
                }
            }
            return false;
        },
        5s))
        << HttpGet(port, "/api/controllers/gen-a/events").Body;
    EXPECT_TRUE(WaitUntil([&] { return Card(port, "gen-a").value("codes", 0) == 6; }, 5s));

    // The south gateway killed: the broker publishes its will, and its
    // controller is unavailable while the north's go on.
    south.Signal(SIGKILL);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Json card = Card(port, "gen-c");
            return card.is_object() && !card.value("gateway_online", true) &&
                   card.value("condition", "") == "link-down";
        },
        10s))
        << Card(port, "gen-c").dump();
    EXPECT_TRUE(Running(port, "gen-a", "north"));
    EXPECT_TRUE(Running(port, "gen-b", "north"));
    const std::string metrics = HttpGet(port, "/metrics").Body;
    EXPECT_NE(metrics.find("vx30_link_up{controller=\"gen-c\",barcode=\"" + BarCodeOf(2) +
                           "\",gateway=\"south\"} 0"),
              std::string::npos)
        << metrics.substr(0, 2000);

    dashboard.Signal(SIGTERM);
    EXPECT_EQ(dashboard.Wait(10s), 0) << dashboard.Err();
    north.Signal(SIGTERM);
    EXPECT_EQ(north.Wait(10s), 0) << north.Err();
}

// The feed without a broker: what each topic does to the page's model.
TEST(DashboardFeed, TakesEachTopicAndPassesOverWhatItCannotRead) {
    web::FleetModel model(ProgramFleetTables());
    DashboardFeed feed(model);
    feed.Message(
        "vx30/gen-a/identity",
        R"({"model":"VX-30","firmware":"2.10","barcode":"B1","address":"6","gateway":"g1"})", 1000);
    feed.Message("vx30/gen-a/status", "online", 1000);
    feed.Message("vx30/gateway/g1/status", "online", 1000);
    feed.Message(
        "vx30/gen-a/values",
        R"({"items":[{"row":41,"spn":190,"value":"1500","unit":"RPM"},)"
        R"({"row":19,"spn":110,"value":"N/A","unit":"C"}],)"
        R"("adtc":[{"no":1,"spn":190,"fmi":16,"occurrences":1,)"
        R"("lamps":{"protect":false,"amber":false,"red":true,"mil":false},"engine_hours":12.5}],)"
        R"("alert":0})",
        2000);
    auto a = model.Controller("gen-a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->LinkUp);
    EXPECT_EQ(a->Gateway, "g1");
    EXPECT_EQ(a->Barcode, "B1");
    ASSERT_TRUE(a->Meters.has_value());
    EXPECT_EQ((*a->Meters)[0], 1500);         // gauge 1 shows row 41
    EXPECT_TRUE(std::isnan((*a->Meters)[1])); // row 19's text is no number
    ASSERT_EQ(a->LastCycleMs, std::optional<int64_t>(2000));
    ASSERT_EQ(a->Codes.size(), 1u);
    EXPECT_TRUE(a->Codes[0].Red);
    EXPECT_EQ(a->Codes[0].EngineHours, 12.5);

    feed.Message("vx30/gen-a/events",
                 R"({"id":7,"utc_ms":5000,"kind":"link-down","barcode":"B1","reason":"no answer"})",
                 5000);
    a = model.Controller("gen-a");
    EXPECT_EQ(a->LinkReason, "no answer");
    const auto events = model.Events("gen-a", 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->Id, 7);
    EXPECT_EQ(events[0]->Kind, "link-down");
    EXPECT_EQ(events[0]->Details, "reason no answer");

    feed.Message("vx30/gateway/g1/status", "offline", 6000);
    const auto snapshot = model.Current();
    EXPECT_FALSE(web::GatewayOnline(snapshot, *model.Controller("gen-a")));

    const uint64_t before = feed.Ignored();
    feed.Message("vx30/gen-a/values", "not json", 7000);
    feed.Message("vx30/gen-a/events", R"({"kind":"no-such-kind"})", 7000);
    feed.Message("vx30/gen-a/x/values", "{}", 7000);
    feed.Message("other/gen-a/values", "{}", 7000);
    EXPECT_EQ(feed.Ignored(), before + 4);
    EXPECT_EQ(model.Controller("gen-a")->LastCycleMs, std::optional<int64_t>(2000));
}

} // namespace
} // namespace vx30::gateway::test
