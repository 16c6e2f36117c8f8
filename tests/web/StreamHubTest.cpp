#include "WebTestFleet.h"

#include "web/StreamHub.h"

#include <gtest/gtest.h>

namespace vx30::web {
namespace {

constexpr int64_t Now = 1'800'000'000'000;

class Hub : public ::testing::Test {
protected:
    std::string Joined(const std::vector<StreamText>& texts) {
        std::string all;
        for (const auto& text : texts) {
            all += *text;
        }
        return all;
    }

    FleetModel model{webtest::ProgramFleetTables()};
    WebSite site{model, {}, nullptr, "t"};
    StreamHub hub{site, ReplayLimits{8, 1 << 20}};
    StreamFilter fleet;
    StreamFilter gen{false, "gen"};
};

TEST(StreamFrame, EveryMessageCarriesItsIdAndEndsWithABlankLine) {
    EXPECT_EQ(FrameMessage(12, "card", "{\"a\":1}"), "id: 12\nevent: card\ndata: {\"a\":1}\n\n");
}

TEST_F(Hub, AControllerChangeIsACardForTheFleetAndAFullRecordForItsOwnPage) {
    model.SetController(webtest::TestController("gen"));
    const auto pulled = hub.Pull(Now);
    ASSERT_EQ(pulled.Messages.size(), 2u);
    EXPECT_TRUE(Matches(pulled.Messages[0], fleet));
    EXPECT_FALSE(Matches(pulled.Messages[0], gen));
    EXPECT_TRUE(Matches(pulled.Messages[1], gen));
    EXPECT_FALSE(Matches(pulled.Messages[1], fleet));
    EXPECT_FALSE(Matches(pulled.Messages[1], StreamFilter{false, "other"}));
    EXPECT_EQ(pulled.Messages[0].Id, 1u);
    EXPECT_EQ(pulled.Messages[1].Id, 2u);
    EXPECT_NE(pulled.Messages[1].Text->find("event: controller\n"), std::string::npos);
}

TEST_F(Hub, AReconnectGetsExactlyTheMessagesAfterItsLastId) {
    model.SetController(webtest::TestController("gen"));
    hub.Pull(Now); // ids 1, 2
    for (int64_t i = 1; i <= 3; ++i) {
        model.AddEvent("gen", {i, Now, "link-up", "", std::nullopt, std::nullopt,
                               "event " + std::to_string(i)});
    }
    hub.Pull(Now); // ids 3, 4, 5
    const std::string replay = Joined(hub.Start(gen, 3, Now));
    EXPECT_EQ(replay.find("event 1"), std::string::npos);
    EXPECT_NE(replay.find("id: 4\nevent: event\n"), std::string::npos);
    EXPECT_NE(replay.find("event 2"), std::string::npos);
    EXPECT_NE(replay.find("event 3"), std::string::npos);
    EXPECT_EQ(replay.find("resync"), std::string::npos);
    // Up to date: nothing to send.
    EXPECT_TRUE(hub.Start(gen, 5, Now).empty());
}

TEST_F(Hub, FromBeforeTheBufferOrAnotherRunItStartsOverWithTheWholeState) {
    model.SetController(webtest::TestController("gen"));
    for (int64_t i = 1; i <= 6; ++i) {
        model.AddEvent("gen", {i, Now - i, "link-up", "", std::nullopt, std::nullopt,
                               "event " + std::to_string(i)});
    }
    hub.Pull(Now); // 8 messages; the buffer holds 8
    model.AddEvent("gen", {7, Now, "link-up", "", std::nullopt, std::nullopt, "event 7"});
    hub.Pull(Now); // 9: message 1 has left the buffer
    EXPECT_EQ(hub.FirstKeptId(), 2u);
    EXPECT_EQ(Joined(hub.Start(gen, 1, Now)).find("resync"), std::string::npos);
    for (uint64_t from : {0ULL, 500ULL}) {
        const std::string fresh = Joined(hub.Start(gen, from, Now));
        EXPECT_EQ(fresh.rfind("id: 9\nevent: resync\n", 0), 0u) << from;
        EXPECT_NE(fresh.find("event: controller\n"), std::string::npos);
        // The seven days of events come with it, the newest included.
        EXPECT_NE(fresh.find("event 1"), std::string::npos);
        EXPECT_NE(fresh.find("event 7"), std::string::npos);
    }
    // A first connection has nothing to resync.
    const std::string first = Joined(hub.Start(fleet, std::nullopt, Now));
    EXPECT_EQ(first.find("resync"), std::string::npos);
    EXPECT_EQ(first.rfind("id: 9\nevent: fleet\ndata: {\"controllers\":[", 0), 0u);
}

TEST_F(Hub, AfterTheModelLostEventsEveryReconnectStartsOver) {
    model.SetController(webtest::TestController("gen"));
    hub.Pull(Now);
    const uint64_t upToDate = hub.LastId();
    for (size_t i = 0; i <= FleetModel::PendingEventLimit; ++i) {
        model.AddEvent("gen", {static_cast<int64_t>(i + 1), Now, "link-up", "", std::nullopt,
                               std::nullopt, ""});
    }
    EXPECT_TRUE(hub.Pull(Now).Overflowed);
    EXPECT_EQ(Joined(hub.Start(gen, upToDate, Now)).rfind("id: ", 0), 0u);
    EXPECT_NE(Joined(hub.Start(gen, upToDate, Now)).find("event: resync\n"), std::string::npos);
}

TEST_F(Hub, APageOfAnUnknownControllerIsToldSo) {
    const std::string text = Joined(hub.Start(StreamFilter{false, "<nobody>"}, std::nullopt, Now));
    EXPECT_NE(text.find("event: missing\ndata: {\"name\":\"<nobody>\"}"), std::string::npos);
}

TEST_F(Hub, AGatewayGoingOfflineResendsItsControllersCards) {
    model.SetController(webtest::TestController("gen", "shed"));
    model.SetController(webtest::TestController("elsewhere", "other"));
    hub.Pull(Now);
    model.SetGateway({"shed", false});
    const auto pulled = hub.Pull(Now);
    ASSERT_EQ(pulled.Messages.size(), 3u); // gateway, card, controller
    EXPECT_TRUE(Matches(pulled.Messages[0], gen));
    EXPECT_TRUE(Matches(pulled.Messages[0], fleet));
    EXPECT_NE(pulled.Messages[1].Text->find("\"condition\":\"link-down\""), std::string::npos);
    EXPECT_NE(pulled.Messages[1].Text->find("\"name\":\"gen\""), std::string::npos);
}

TEST_F(Hub, TheBufferIsBoundedInBytesToo) {
    WebSite bigSite{model, {}, nullptr, "t"};
    StreamHub small{bigSite, ReplayLimits{1000, 3000}};
    for (int i = 0; i < 20; ++i) {
        auto c = webtest::TestController("gen");
        c.FramesSent = static_cast<uint64_t>(i);
        model.SetController(c);
        small.Pull(Now);
    }
    EXPECT_EQ(small.LastId(), 40u);
    EXPECT_GT(small.FirstKeptId(), 30u);
}

} // namespace
} // namespace vx30::web
