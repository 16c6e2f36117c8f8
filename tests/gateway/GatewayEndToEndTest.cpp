// The gateway as it runs in the field: vx30ctl gateway against real
// vx30-sim processes on pseudo-terminals and a real mosquitto broker on
// 127.0.0.1, watched by a subscriber. The sessions record into the event
// store in the test's folder, and the events topics are published from its
// outbox.

#include "GatewayRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;
using ctl::test::CtlProcess;

const std::vector<std::string> ThreeNames = {"gen-a", "gen-b", "gen-c"};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool RetainedPayloadIs(int port, const std::string& topic, const std::string& payload) {
    // A fresh subscriber sees only what the broker keeps.
    TestSubscriber fresh(port, topic);
    return WaitUntil([&] { return fresh.Last(topic) == payload; }, 2s);
}

TEST(GatewayEndToEnd, ThreeControllersPublishRetainedStateDiscoveryAndEveryCycle) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port());
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    for (size_t i = 0; i < 3; ++i) {
        sims.Start(i);
    }
    CtlProcess gateway(GatewayArguments(broker, ThreeNames, sims, folder));

    for (size_t i = 0; i < 3; ++i) {
        const std::string base = "vx30/" + ThreeNames[i] + "/";
        ASSERT_TRUE(WaitUntil([&] { return subscriber.Last(base + "status") == "online"; }, 10s))
            << ThreeNames[i] << "\n"
            << gateway.Err();
        const Json identity = Json::parse(subscriber.Last(base + "identity"));
        EXPECT_EQ(identity.at("barcode"), BarCodeOf(i));
        EXPECT_EQ(identity.at("firmware"), "2.10");
        EXPECT_EQ(identity.at("model"), "VX-30");
    }
    EXPECT_EQ(subscriber.Last("vx30/gateway/test-gw/status"), "online");

    // A poll cycle is 500 ms: about four values messages of each controller
    // in two seconds, and never a second without one.
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2500ms);
    for (const std::string& name : ThreeNames) {
        std::vector<std::chrono::steady_clock::time_point> arrivals;
        for (const Received& message : subscriber.On("vx30/" + name + "/values")) {
            if (message.At >= start) {
                arrivals.push_back(message.At);
            }
        }
        EXPECT_GE(arrivals.size(), 4u) << name;
        EXPECT_LE(arrivals.size(), 6u) << name << ": more than one message a cycle";
        for (size_t k = 1; k < arrivals.size(); ++k) {
            EXPECT_LT(arrivals[k] - arrivals[k - 1], 900ms) << name << " cycle " << k;
        }
        // The monitor's own document.
        const Json values = Json::parse(subscriber.Last("vx30/" + name + "/values"));
        EXPECT_EQ(values.at("items").size(), 67u);
        EXPECT_EQ(values.at("items").at(40).at("spn"), 190);
        EXPECT_FALSE(values.at("items").at(40).at("value").get<std::string>().empty());
        EXPECT_TRUE(values.contains("time") && values.contains("adtc") && values.contains("alert"));
        const Json adtc = Json::parse(subscriber.Last("vx30/" + name + "/adtc"));
        EXPECT_EQ(adtc.at("count"), 5) << "the simulator holds five codes";
        EXPECT_EQ(adtc.at("codes").size(), 5u);
        EXPECT_EQ(adtc.at("codes").at(0).at("fmi_text").get<std::string>().empty(), false);
    }

    // What a subscriber that comes later finds kept by the broker.
    {
        TestSubscriber later(broker.Port());
        ASSERT_TRUE(WaitUntil(
            [&] {
                return CountWithPrefix(later, "homeassistant/device/vx30_", true) == 3 &&
                       CountWithPrefix(later, "vx30/gen-", true) == 3 * 3;
            },
            3s))
            << CountWithPrefix(later, "homeassistant/device/vx30_", true) << " discovery, "
            << CountWithPrefix(later, "vx30/gen-", true) << " controller topics retained";
        for (size_t i = 0; i < 3; ++i) {
            const std::string topic = "homeassistant/device/vx30_" + BarCodeOf(i) + "/config";
            const Json config = Json::parse(later.Last(topic));
            EXPECT_EQ(config.at("availability").at(1).at("topic"),
                      "vx30/" + ThreeNames[i] + "/status");
            EXPECT_EQ(config.at("dev").at("serial_number"), BarCodeOf(i));
        }
    }

    // Home Assistant starting again asks for the discovery once more (after
    // a random wait of a few seconds).
    const size_t discoveredBefore =
        CountWithPrefix(subscriber, "homeassistant/device/vx30_", false);
    subscriber.Publish("homeassistant/status", "online");
    EXPECT_TRUE(WaitUntil(
        [&] {
            return CountWithPrefix(subscriber, "homeassistant/device/vx30_", false) >=
                   discoveredBefore + 3;
        },
        8s));

    // One controller gone: its status goes offline and a link-down event
    // says why, while the other two go on.
    sims.Kill(1);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Last("vx30/gen-b/status") == "offline"; }, 5s))
        << gateway.Err();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !JsonOn(subscriber, "vx30/gen-b/events").empty() &&
                   JsonOn(subscriber, "vx30/gen-b/events").back().at("kind") == "link-down";
        },
        5s));
    const Json down = JsonOn(subscriber, "vx30/gen-b/events").back();
    EXPECT_EQ(down.at("controller"), "gen-b");
    EXPECT_EQ(down.at("barcode"), BarCodeOf(1));
    EXPECT_NE(down.at("reason").get<std::string>().find("is gone"), std::string::npos)
        << down.dump();
    std::this_thread::sleep_for(1500ms);
    for (const char* name : {"gen-a", "gen-c"}) {
        size_t after = 0;
        for (const Received& message : subscriber.On("vx30/" + std::string(name) + "/values")) {
            after += message.At > killed ? 1 : 0;
        }
        EXPECT_GE(after, 2u) << name << " kept publishing";
    }

    // Each controller's history as recorded: its link, then the five codes
    // it holds, with the name beside the bar code.
    {
        const std::vector<SeenEvent> events = EventsSeen(subscriber);
        EXPECT_EQ(IdsOf(events), IdsFrom(1, events.size()));
        EXPECT_EQ(KindsOf(events, "gateway"), std::vector<std::string>{"gateway-start"});
        const std::vector<std::string> linkAndCodes = {"link-up",       "code-appeared",
                                                       "code-appeared", "code-appeared",
                                                       "code-appeared", "code-appeared"};
        EXPECT_EQ(KindsOf(events, "gen-a"), linkAndCodes);
        std::vector<std::string> withDown = linkAndCodes;
        withDown.push_back("link-down");
        EXPECT_EQ(KindsOf(events, "gen-b"), withDown);
        const Json code = JsonOn(subscriber, "vx30/gen-c/events").at(1);
        EXPECT_EQ(code.at("controller"), "gen-c");
        EXPECT_EQ(code.at("barcode"), BarCodeOf(2));
        EXPECT_TRUE(code.at("spn").is_number() && code.at("fmi").is_number()) << code.dump();
        EXPECT_EQ(code.at("spn_text").get<std::string>().rfind(code.at("spn").dump() + " - ", 0),
                  0u)
            << "the item list's name: " << code.dump();
        EXPECT_FALSE(code.at("fmi_text").get<std::string>().empty());
    }

    // A stop: every day file saved, everything "offline", exit 0, and the
    // stop in the history, delivered before the goodbye.
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
    {
        const std::vector<SeenEvent> events = EventsSeen(subscriber);
        EXPECT_EQ(IdsOf(events), IdsFrom(1, events.size()));
        EXPECT_EQ(KindsOf(events, "gateway"),
                  (std::vector<std::string>{"gateway-start", "gateway-stop"}));
        EXPECT_EQ(KindsOf(events, "gen-c").back(), "link-down");
    }
    EXPECT_TRUE(RetainedPayloadIs(broker.Port(), "vx30/gateway/test-gw/status", "offline"));
    for (const std::string& name : ThreeNames) {
        EXPECT_TRUE(RetainedPayloadIs(broker.Port(), "vx30/" + name + "/status", "offline"))
            << name;
    }
    for (size_t i = 0; i < 3; ++i) {
        const std::filesystem::path record = folder.Path() + "/" + ThreeNames[i] + "/Record";
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(record)) {
            EXPECT_NE(entry.path().filename().string().find(BarCodeOf(i)), std::string::npos);
            EXPECT_EQ(entry.file_size(), 1123200u);
            ++files;
        }
        EXPECT_EQ(files, 1u) << record;
    }
}

// The broker away for ten seconds: the gateway tries again with its
// backoff, sends every retained topic again once back (the broker kept
// nothing), and the events of the gap arrive once each, in order.
TEST(GatewayEndToEnd, ABrokerOutageLosesNoEventAndRetainedStateComesBack) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port(), "vx30/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    sims.Start(1);
    const std::vector<std::string> names = {"gen-a", "gen-b"};
    CtlProcess gateway(GatewayArguments(broker, names, sims, folder));
    // gateway-start, then each controller's link-up and five codes.
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() == 13; }, 10s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    ASSERT_EQ(subscriber.Last("vx30/gen-b/status"), "online");

    broker.Stop();
    const auto stopped = std::chrono::steady_clock::now();
    // While the broker is away, gen-b's controller dies and another takes
    // its place on the same port (a link down, then a link up), and gen-a
    // shows a new trouble code.
    sims.Kill(1);
    ASSERT_TRUE(sims.Control(0, "add 111 1"));
    std::this_thread::sleep_for(500ms);
    sims.Start(1);
    const std::string reconnected = "gen-b: connected to " + BarCodeOf(1);
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(gateway.Err(), reconnected) == 2; }, 9s))
        << gateway.Err();
    std::this_thread::sleep_until(stopped + 10s);
    ASSERT_TRUE(broker.Start());
    // The subscriber (trying every second) is back before the gateway (its
    // next try is about 15 s after the stop), or it would miss the gap.
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscriptions() == 2; }, 3s));
    ASSERT_TRUE(gateway.WaitForErr(
        "connected to the broker 127.0.0.1:" + std::to_string(broker.Port()) + " again", 20s))
        << gateway.Err();
    EXPECT_NE(gateway.Err().find("trying again in 8 s"), std::string::npos)
        << "the backoff doubled while the broker was away\n"
        << gateway.Err();

    // Ids run 1, 2, .. over the whole run across all topics: none missing,
    // none twice, in order.
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() >= 16; }, 5s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    std::this_thread::sleep_for(300ms); // anything sent twice would be here by now
    const std::vector<SeenEvent> events = EventsSeen(subscriber);
    EXPECT_EQ(IdsOf(events), IdsFrom(1, 16));
    const std::vector<std::string> kindsOfA = KindsOf(events, "gen-a");
    ASSERT_EQ(kindsOfA.size(), 7u);
    EXPECT_EQ(kindsOfA.back(), "code-appeared");
    const Json lastOfA = JsonOn(subscriber, "vx30/gen-a/events").back();
    EXPECT_EQ(lastOfA.value("spn", 0), 111) << lastOfA.dump();
    const std::vector<std::string> kindsOfB = KindsOf(events, "gen-b");
    ASSERT_EQ(kindsOfB.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(kindsOfB.end() - 2, kindsOfB.end()),
              (std::vector<std::string>{"link-down", "link-up"}));

    // Nothing was kept by the restarted broker but what the gateway sent
    // again.
    EXPECT_TRUE(RetainedPayloadIs(broker.Port(), "vx30/gateway/test-gw/status", "online"));
    EXPECT_TRUE(RetainedPayloadIs(broker.Port(), "vx30/gen-a/status", "online"));
    {
        TestSubscriber later(broker.Port());
        EXPECT_TRUE(WaitUntil(
            [&] {
                return CountWithPrefix(later, "homeassistant/device/vx30_", true) == 2 &&
                       !later.Last("vx30/gen-b/identity").empty() &&
                       !later.Last("vx30/gen-a/adtc").empty();
            },
            3s));
    }
    // Values flow again, never the ones of the gap.
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const Received& message : subscriber.On("vx30/gen-a/values")) {
                if (message.At > back) {
                    return true;
                }
            }
            return false;
        },
        3s));
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

// The gateway stopped while the broker is away: what the broker never took
// stays in the history's outbox, and the next start sends it, once, in
// order, before what the new run brings.
TEST(GatewayEndToEnd, ARestartSendsTheEventsTheBrokerHadNotTaken) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port(), "vx30/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    const std::vector<std::string> names = {"gen-a"};
    {
        CtlProcess gateway(GatewayArguments(broker, names, sims, folder));
        // gateway-start, link-up, five codes.
        ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() == 7; }, 10s))
            << gateway.Err();
        broker.Stop();
        ASSERT_TRUE(sims.Control(0, "clear 110 0"));
        ASSERT_TRUE(gateway.WaitForErr("broker 127.0.0.1", 5s)) << gateway.Err();
        std::this_thread::sleep_for(1500ms); // a poll cycle reads the cleared code
        gateway.Signal(SIGTERM);
        EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
    }
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscriptions() == 2; }, 5s));
    CtlProcess gateway(GatewayArguments(broker, names, sims, folder));
    // The first run's code-cleared, link-down and gateway-stop, then the
    // second's gateway-start and link-up.
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() >= 12; }, 10s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    std::this_thread::sleep_for(300ms);
    const std::vector<SeenEvent> events = EventsSeen(subscriber);
    EXPECT_EQ(IdsOf(events), IdsFrom(1, 12));
    std::vector<std::string> kinds;
    for (size_t k = 7; k < events.size(); ++k) {
        kinds.push_back(events[k].Name + " " + events[k].Event.value("kind", "?"));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"gen-a code-cleared", "gen-a link-down",
                                               "gateway gateway-stop", "gateway gateway-start",
                                               "gen-a link-up"}));
    EXPECT_EQ(events[7].Event.at("controller"), "gen-a")
        << "named by the link that recorded it, before the controller is read again";
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

// Two controllers whose bar codes do not tell them apart: each one's
// events go to its own topic under its own name, and each holds its own
// trouble codes (a code of one is never cleared by the other's reads).
struct BarCodePair {
    const char* Case;
    const char* First;
    const char* Second;
};

class ControllersOfLikeBarCodes : public testing::TestWithParam<BarCodePair> {};

TEST_P(ControllersOfLikeBarCodes, EachControllersEventsComeUnderItsOwnName) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port(), "vx30/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0, GetParam().First);
    sims.Start(1, GetParam().Second);
    const std::vector<std::string> names = {"gen-a", "gen-b"};
    CtlProcess gateway(GatewayArguments(broker, names, sims, folder));
    // gateway-start, then each controller's link-up and its five codes.
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() >= 13; }, 10s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    ASSERT_TRUE(sims.Control(0, "add 111 1"));
    sims.Kill(1);
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() >= 15; }, 10s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    std::this_thread::sleep_for(1500ms); // a false clear would be here by now

    const std::vector<SeenEvent> events = EventsSeen(subscriber);
    const std::vector<std::string> linkAndCodes = {"link-up",       "code-appeared",
                                                   "code-appeared", "code-appeared",
                                                   "code-appeared", "code-appeared"};
    std::vector<std::string> ofA = linkAndCodes;
    ofA.push_back("code-appeared");
    std::vector<std::string> ofB = linkAndCodes;
    ofB.push_back("link-down");
    EXPECT_EQ(KindsOf(events, "gen-a"), ofA) << EventsText(events);
    EXPECT_EQ(KindsOf(events, "gen-b"), ofB) << EventsText(events);
    EXPECT_EQ(KindsOf(events, "gateway"), std::vector<std::string>{"gateway-start"});
    for (const SeenEvent& seen : events) {
        if (seen.Name != "gateway") {
            EXPECT_EQ(seen.Event.value("controller", ""), seen.Name) << seen.Event.dump();
        }
    }
    EXPECT_EQ(JsonOn(subscriber, "vx30/gen-a/events").back().value("spn", 0), 111);
    EXPECT_EQ(JsonOn(subscriber, "vx30/gen-a/events").front().value("barcode", ""),
              GetParam().First);
    EXPECT_EQ(JsonOn(subscriber, "vx30/gen-b/events").front().value("barcode", ""),
              GetParam().Second);
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

INSTANTIATE_TEST_SUITE_P(GatewayEndToEnd, ControllersOfLikeBarCodes,
                         testing::Values(BarCodePair{"OneBarCodeForBoth", "GW3024060010",
                                                     "GW3024060010"},
                                         BarCodePair{"BarCodesAlikeOnceCleaned", "AB/C", "ABC"}),
                         [](const testing::TestParamInfo<BarCodePair>& tested) {
                             return std::string(tested.param.Case);
                         });

size_t DiscoveryConfigsAfter(const TestSubscriber& subscriber,
                             std::chrono::steady_clock::time_point after) {
    size_t count = 0;
    const std::string suffix = "/config";
    for (const Received& message : subscriber.Messages()) {
        const std::string& topic = message.Topic;
        if (message.At > after && topic.rfind("homeassistant/", 0) == 0 &&
            topic.size() > suffix.size() &&
            topic.compare(topic.size() - suffix.size(), suffix.size(), suffix) == 0) {
            ++count;
        }
    }
    return count;
}

// Thousands of Home Assistant births in a few seconds: the discovery goes
// out about once every two seconds, once more after the last birth, and
// the events recorded meanwhile all arrive, in order.
TEST(GatewayEndToEnd, AFloodOfBirthsSendsTheDiscoveryOncePerPeriodAndLosesNoEvent) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port());
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    CtlProcess gateway(GatewayArguments(broker, {"gen-a"}, sims, folder));
    // gateway-start, link-up, five codes.
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() == 7; }, 10s))
        << gateway.Err();
    const auto begun = std::chrono::steady_clock::now();
    const size_t oneRound = DiscoveryConfigsAfter(subscriber, begun - 60s);
    ASSERT_GT(oneRound, 0u);

    TestSubscriber homeAssistant(broker.Port(), "nothing/to/hear");
    ASSERT_TRUE(WaitUntil([&] { return homeAssistant.Subscribed(); }, 3s));
    for (int k = 0; k < 3000; ++k) {
        homeAssistant.Publish("homeassistant/status", "online");
        if (k == 1000) {
            ASSERT_TRUE(sims.Control(0, "add 111 1"));
        }
        if (k == 2000) {
            ASSERT_TRUE(sims.Control(0, "clear 110 0"));
        }
        std::this_thread::sleep_for(1ms);
    }
    const auto flooded = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() >= 9; }, 10s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    // The discovery asked for by the last births.
    EXPECT_TRUE(
        WaitUntil([&] { return DiscoveryConfigsAfter(subscriber, flooded) >= oneRound; }, 5s));
    std::this_thread::sleep_for(2500ms); // anything more would be here by now
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_LE(DiscoveryConfigsAfter(subscriber, begun),
              oneRound * static_cast<size_t>(seconds / 2 + 2))
        << "in " << seconds << " s";

    const std::vector<SeenEvent> events = EventsSeen(subscriber);
    EXPECT_EQ(IdsOf(events), IdsFrom(1, 9)) << EventsText(events);
    const std::vector<std::string> kinds = KindsOf(events, "gen-a");
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(kinds.end() - 2, kinds.end()),
              (std::vector<std::string>{"code-appeared", "code-cleared"}));
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

// A broker that takes packets of at most 1500 bytes (a values message is
// larger): the gateway stays connected, says once which messages do not
// fit, and everything that fits (the events) still arrives.
TEST(GatewayEndToEnd, ABrokerOfSmallPacketsGetsWhatFitsAndOneWordOfTheRest) {
    support::TempFolder folder;
    BrokerProcess broker({}, "max_packet_size 1500");
    TestSubscriber subscriber(broker.Port(), "vx30/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    CtlProcess gateway(GatewayArguments(broker, {"gen-a"}, sims, folder));
    // gateway-start, link-up, five codes.
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() == 7; }, 10s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    std::this_thread::sleep_for(3s); // six poll cycles, each with a values message
    ASSERT_TRUE(sims.Control(0, "add 111 1"));
    ASSERT_TRUE(WaitUntil([&] { return EventsSeen(subscriber).size() == 8; }, 5s))
        << "an event after the refused messages still goes\n"
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    EXPECT_EQ(Occurrences(gateway.Err(), "vx30/gen-a/values: a message of"), 1u) << gateway.Err();
    EXPECT_NE(gateway.Err().find("larger than the broker takes (1500 bytes a packet)"),
              std::string::npos)
        << gateway.Err();
    EXPECT_EQ(Occurrences(gateway.Err(), "connected to the broker"), 1u)
        << "never dropped for a message too large\n"
        << gateway.Err();
    EXPECT_EQ(subscriber.On("vx30/gen-a/values").size(), 0u);
    EXPECT_EQ(subscriber.Last("vx30/gen-a/status"), "online");
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

// A broker that drops large messages but answers them (message_size_limit):
// MQTT 5's acknowledgement says so, each such event is named once with its
// size, and the events after it go on.
TEST(GatewayEndToEnd, EventsTheBrokerDropsAreNamedOnceAndHoldNothingBack) {
    support::TempFolder folder;
    BrokerProcess broker({}, "message_size_limit 350");
    TestSubscriber subscriber(broker.Port(), "vx30/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    CtlProcess gateway(GatewayArguments(broker, {"gen-a"}, sims, folder));
    ASSERT_TRUE(gateway.WaitForErr("gen-a: connected to " + BarCodeOf(0), 10s)) << gateway.Err();
    std::this_thread::sleep_for(2s); // the codes' events go, and are refused
    sims.Kill(0);
    sims.Start(0);
    // gateway-start and link-up fit; the five codes (with their texts) and
    // the link-down (with its reason worded) do not; the link-up after them
    // fits.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<std::string> kinds = KindsOf(EventsSeen(subscriber), "gen-a");
            return kinds.size() >= 2;
        },
        20s))
        << EventsText(EventsSeen(subscriber)) << gateway.Err();
    const std::vector<SeenEvent> events = EventsSeen(subscriber);
    EXPECT_EQ(KindsOf(events, "gen-a"), (std::vector<std::string>{"link-up", "link-up"}))
        << EventsText(events);
    for (int64_t id = 3; id <= 7; ++id) {
        EXPECT_EQ(Occurrences(gateway.Err(),
                              "the broker did not take event " + std::to_string(id) + " ("),
                  1u)
            << gateway.Err();
    }
    EXPECT_NE(gateway.Err().find("Packet too large"), std::string::npos) << gateway.Err();
    EXPECT_EQ(Occurrences(gateway.Err(), "connected to the broker"), 1u) << gateway.Err();
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

// The broker's name takes seconds to look up (a slow or unreachable DNS
// server): the controllers are polled from the start all the same, and
// the broker is reached once the name is found.
TEST(GatewayEndToEnd, ASlowBrokerNameLookupHoldsUpNoController) {
    support::TempFolder folder;
    BrokerProcess broker;
    SimulatorSet sims(folder);
    sims.Start(0);
    std::vector<std::string> arguments = GatewayArguments(broker, {"gen-a"}, sims, folder);
    for (std::string& argument : arguments) {
        if (argument == broker.Url()) {
            argument = "mqtt://broker.slow.test:" + std::to_string(broker.Port());
        }
    }
    // Only the gateway's process gets the slow lookup.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerBefore = sanitizer != nullptr ? sanitizer : "";
    ::setenv("LD_PRELOAD", VX30_SLOW_LOOKUP_LIBRARY, 1);
    ::setenv("VX30_SLOW_HOST", "broker.slow.test", 1);
    ::setenv("VX30_SLOW_LOOKUP_MS", "4000", 1);
    ::setenv("ASAN_OPTIONS", (sanitizerBefore + ":verify_asan_link_order=0").c_str(), 1);
    const auto started = std::chrono::steady_clock::now();
    CtlProcess gateway(arguments);
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("VX30_SLOW_HOST");
    ::unsetenv("VX30_SLOW_LOOKUP_MS");
    if (sanitizer != nullptr) {
        ::setenv("ASAN_OPTIONS", sanitizerBefore.c_str(), 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }
    ASSERT_TRUE(gateway.WaitForErr("gen-a: connected to " + BarCodeOf(0), 3s)) << gateway.Err();
    EXPECT_EQ(gateway.Err().find("connected to the broker"), std::string::npos)
        << "the lookup takes 4 s\n"
        << gateway.Err();
    ASSERT_TRUE(gateway.WaitForErr("connected to the broker", 15s)) << gateway.Err();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 4s);
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

TEST(GatewayEndToEnd, AKilledGatewayLeavesItsWillWithTheBroker) {
    support::TempFolder folder;
    BrokerProcess broker;
    TestSubscriber subscriber(broker.Port(), "vx30/gateway/#");
    ASSERT_TRUE(WaitUntil([&] { return subscriber.Subscribed(); }, 3s));
    SimulatorSet sims(folder);
    sims.Start(0);
    CtlProcess gateway(GatewayArguments(broker, {"gen-a"}, sims, folder));
    ASSERT_TRUE(
        WaitUntil([&] { return subscriber.Last("vx30/gateway/test-gw/status") == "online"; }, 5s))
        << gateway.Err();
    gateway.Signal(SIGKILL);
    EXPECT_EQ(gateway.Wait(5s), 128 + SIGKILL);
    EXPECT_TRUE(
        WaitUntil([&] { return subscriber.Last("vx30/gateway/test-gw/status") == "offline"; }, 5s));
    EXPECT_TRUE(RetainedPayloadIs(broker.Port(), "vx30/gateway/test-gw/status", "offline"));
}

TEST(GatewayEndToEnd, ANameThatWouldBeAWildcardIsRefusedAtStart) {
    for (const char* name : {"gen#1", "gen+1", "gen/1"}) {
        CtlProcess gateway({"gateway", "--port", std::string(name) + "=/dev/null", "--mqtt",
                            "mqtt://127.0.0.1:1"});
        EXPECT_EQ(gateway.Wait(5s), 2) << name;
        EXPECT_NE(gateway.Err().find("the name \"" + std::string(name) + "\" is not allowed"),
                  std::string::npos)
            << gateway.Err();
    }
}

} // namespace
} // namespace vx30::gateway::test
