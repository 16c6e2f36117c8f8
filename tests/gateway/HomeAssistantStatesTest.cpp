#include "gateway/HomeAssistantStates.h"
#include "protocol/ItemRowTable.h"

#include <gtest/gtest.h>

#include <map>

namespace vx30::gateway {

using namespace tool;

namespace {

constexpr int EngineSpeedRow = 41;     // one decimal on the meter page
constexpr int AcceleratorPedalRow = 5; // whole numbers on the meter page
constexpr int CoolantRow = 19;         // whole numbers

JsonDocument Values(const std::map<int, std::string>& texts) {
    JsonDocument items = JsonDocument::array();
    for (int row = 1; row <= ItemRowCount; ++row) {
        const auto text = texts.find(row);
        items.push_back({{"row", row}, {"value", text == texts.end() ? "" : text->second}});
    }
    return {{"items", items}};
}

// One poll cycle after another: what goes out, and when.
TEST(HomeAssistantStates, AValueGoesOutWhenItMovesByItsDisplayStepOrAfterTheInterval) {
    const struct {
        const char* what;
        int64_t atMs;
        const char* speed;
        const char* pedal;
        const char* coolant;
        bool sent;
        const char* sentSpeed; // as the state then says, JSON
        const char* sentPedal;
    } steps[] = {
        {"the first cycle", 0, "1502", "39.2", "87", true, "1502", "39.2"},
        {"nothing moved", 500, "1502", "39.2", "87", false, "1502", "39.2"},
        {"a few rpm are under the speed's deadband", 1000, "1506.3", "39.2", "87", false, "1502",
         "39.2"},
        {"ten rpm are not", 1500, "1512.4", "39.2", "87", true, "1512.4", "39.2"},
        {"the pedal wanders under its step", 2000, "1512.4", "40.8", "87", false, "1512.4", "39.2"},
        {"and back", 2500, "1512.4", "38", "87", false, "1512.4", "39.2"},
        {"the pedal moved two percent", 3000, "1512.4", "41.2", "87", true, "1512.4", "41.2"},
        {"the coolant moved one degree", 3500, "1512.4", "41.2", "88", true, "1512.4", "41.2"},
        {"the speed went away", 4000, "", "41.2", "88", true, "null", "41.2"},
        {"and came back", 4500, "1490", "41.6", "88", true, "1490", "41.2"},
        {"under the steps till the interval", 9500, "1495", "42.4", "88", false, "1490", "41.2"},
        {"the interval sends every value as it is", 10000, "1495", "42.4", "88", true, "1495",
         "42.4"},
    };
    HomeAssistantStates states(10000);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(states.Take(Values({{EngineSpeedRow, step.speed},
                                      {AcceleratorPedalRow, step.pedal},
                                      {CoolantRow, step.coolant}}),
                              step.atMs),
                  step.sent);
        const JsonDocument state = JsonDocument::parse(states.Payload());
        EXPECT_EQ(state.at("engine_speed").dump(), step.sentSpeed);
        EXPECT_EQ(state.at("accelerator_pedal").dump(), step.sentPedal);
        EXPECT_EQ(state.size(), 16u);
    }
}

TEST(HomeAssistantStates, AReconnectSendsTheNextCycle) {
    HomeAssistantStates states(10000);
    const JsonDocument values = Values({{EngineSpeedRow, "1500"}});
    EXPECT_TRUE(states.Take(values, 0));
    EXPECT_FALSE(states.Take(values, 500));
    states.Forget();
    EXPECT_TRUE(states.Take(values, 1000));
}

} // namespace
} // namespace vx30::gateway
