#include "WebTestFleet.h"

#include "web/FleetModel.h"

#include <gtest/gtest.h>

namespace vx30::web {
namespace {

using webtest::TestCode;
using webtest::TestController;

TEST(WorstFirst, LinkDownThenRedThenAmberThenRunningThenByName) {
    FleetModel model(webtest::ProgramFleetTables());
    auto fine = TestController("a-fine");
    auto amber = TestController("b-amber");
    amber.Codes.push_back(TestCode(100, 1, false, true));
    auto red = TestController("c-red");
    red.Codes.push_back(TestCode(110, 0, true, false));
    red.Codes.push_back(TestCode(100, 1, false, true));
    auto down = TestController("d-down", "", false);
    auto gatewayGone = TestController("e-gateway-gone", "shed-2");
    auto fine2 = TestController("0-fine");
    for (const auto& c : {fine, amber, red, down, gatewayGone, fine2}) {
        model.SetController(c);
    }
    model.SetGateway({"shed-2", false});
    std::vector<std::string> order;
    for (const auto& c : WorstFirst(model.Current())) {
        order.push_back(c->Name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"d-down", "e-gateway-gone", "c-red", "b-amber",
                                               "0-fine", "a-fine"}));
}

TEST(FleetModelChanges, ManyHandOversBetweenTwoPullsGiveTheNewestOnce) {
    FleetModel model(webtest::ProgramFleetTables());
    for (int cycle = 0; cycle < 5; ++cycle) {
        auto c = TestController("gen");
        c.FramesSent = static_cast<uint64_t>(cycle);
        model.SetController(c);
    }
    model.SetController(TestController("other"));
    auto changes = model.TakeChanges();
    ASSERT_EQ(changes.Controllers.size(), 2u);
    EXPECT_EQ(changes.Controllers[0].first, "gen");
    EXPECT_EQ(changes.Controllers[0].second->FramesSent, 4u);
    EXPECT_TRUE(model.TakeChanges().Controllers.empty());
}

TEST(FleetModelChanges, RemovedControllerComesAsNullAndLosesItsEvents) {
    FleetModel model(webtest::ProgramFleetTables());
    model.SetController(TestController("gen"));
    model.AddEvent("gen", {1, 5, "link-up", "", std::nullopt, std::nullopt, ""});
    model.TakeChanges();
    model.RemoveController("gen");
    auto changes = model.TakeChanges();
    ASSERT_EQ(changes.Controllers.size(), 1u);
    EXPECT_EQ(changes.Controllers[0].second, nullptr);
    EXPECT_TRUE(model.Events("gen", 0).empty());
}

TEST(FleetModelChanges, AGatewayThatSaysTheSameTwiceIsOneChange) {
    FleetModel model(webtest::ProgramFleetTables());
    model.SetGateway({"shed", true});
    model.TakeChanges();
    model.SetGateway({"shed", true});
    EXPECT_TRUE(model.TakeChanges().Gateways.empty());
    model.SetGateway({"shed", false});
    EXPECT_EQ(model.TakeChanges().Gateways.size(), 1u);
}

TEST(FleetModelEvents, EventsPastThePendingLimitAreReportedAsOverflowNotSilentlyLost) {
    FleetModel model(webtest::ProgramFleetTables());
    const size_t count = FleetModel::PendingEventLimit + 5;
    for (size_t i = 0; i < count; ++i) {
        model.AddEvent("gen", {static_cast<int64_t>(i + 1), static_cast<int64_t>(i), "link-up", "",
                               std::nullopt, std::nullopt, ""});
    }
    auto changes = model.TakeChanges();
    EXPECT_TRUE(changes.Overflowed);
    EXPECT_EQ(changes.Events.size(), FleetModel::PendingEventLimit);
    EXPECT_EQ(changes.Events.back().second->Id, static_cast<int64_t>(count));
    // The page's own list keeps the newest, bounded.
    const auto kept = model.Events("gen", 0);
    EXPECT_EQ(kept.size(), FleetModel::KeptEventsPerController);
    EXPECT_EQ(kept.back()->Id, static_cast<int64_t>(count));
    EXPECT_FALSE(model.TakeChanges().Overflowed);
}

TEST(FleetModelEvents, SinceFiltersByTime) {
    FleetModel model(webtest::ProgramFleetTables());
    for (int64_t t : {100, 200, 300}) {
        model.AddEvent("gen", {t, t, "link-up", "", std::nullopt, std::nullopt, ""});
    }
    EXPECT_EQ(model.Events("gen", 200).size(), 2u);
    EXPECT_TRUE(model.Events("other", 0).empty());
}

TEST(FleetModelListener, RingsOncePerChangeOutsideItsLock) {
    FleetModel model(webtest::ProgramFleetTables());
    int rings = 0;
    // Reading the model from the listener would deadlock if it were called
    // under the lock.
    model.SetListener([&] {
        ++rings;
        model.Current();
    });
    model.SetController(TestController("gen"));
    model.SetGateway({"shed", true});
    model.AddEvent("gen", {1, 1, "link-up", "", std::nullopt, std::nullopt, ""});
    EXPECT_EQ(rings, 3);
}

} // namespace
} // namespace vx30::web
