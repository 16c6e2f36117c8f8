/*
 * Checks that LinkSession turns the controller parameters, settings and J1939 item tables held in
 * its ProgramState into item-grid texts and an estimated range. Each test writes the raw values
 * straight into State(), calls a decode method, and reads cells by row and ItemValueColumn. The
 * second test also checks where the tank size comes from.
 */
#include "session/LinkSession.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vx30 {
namespace {

// With a tank of 100 in parameter 1 and byte item 7 at raw 125, row 65 reads 50. The cases below
// give the same ratio: 200 gives 100 and 300 gives 150. Rows 66, 45 and 67 come from the word,
// double-word and settings inputs.
TEST(SessionItemTexts, ReadTheStatesTablesSettingsAndGrid) {
    LinkSession session;
    ProgramState& state = session.State();
    state.ParameterList[1].value = 100;
    state.ParameterList[3].value = 10000;
    state.Settings.ServiceHour = 250;
    state.J1939ByteItems[7] = {1, 125};
    state.J1939WordItems[13] = {1, 1024};
    state.J1939DWordItems[3] = {1, 20000};

    // Decodes every table in one call, so rows from the byte, word and double-word items and from
    // the settings are all filled before the checks.
    session.DecodeAllItemTexts();

    EXPECT_EQ(state.ItemTexts.Cells[65][ItemValueColumn], "50");
    EXPECT_EQ(state.EstimatedRange, 100.0);
    EXPECT_EQ(state.ItemTexts.Cells[66][ItemValueColumn], "100");
    EXPECT_EQ(state.ItemTexts.Cells[45][ItemValueColumn], "1000");
    EXPECT_EQ(state.ItemTexts.Cells[67][ItemValueColumn], "Maintain");
}

// Demo mode has no controller parameter 2; its range gauge and tank rows use
// the settings window's tank size, live operation the controller's.
TEST(SessionItemTexts, TankSizeComesFromTheSettingsInDemoMode) {
    // Demo with parameter 300 and settings 200 gives 100 and 200, so the parameter is ignored.
    // Live with parameter 0 and settings 100 gives 0 and 0, so no fallback to the settings is
    // taken.
    struct Case {
        bool demo;
        int32_t parameterTank;
        int32_t settingsTank;
        const char* fuelInTank;
        double range;
    } cases[] = {
        {true, 0, 100, "50", 100.0},
        {true, 300, 200, "100", 200.0},
        {false, 300, 100, "150", 300.0},
        {false, 0, 100, "0", 0.0},
    };
    for (const Case& c : cases) {
        LinkSession session;
        ProgramState& state = session.State();
        state.DemoMode = c.demo;
        state.ParameterList[1].value = c.parameterTank;
        state.Settings.FuelTank = c.settingsTank;
        state.J1939ByteItems[7] = {1, 125};
        state.J1939WordItems[13] = {1, 1024};

        // Only the byte and word tables are decoded; rows 65 and the range need nothing from the
        // double-word table.
        session.DecodeItemTexts(ItemTable::Byte);
        session.DecodeItemTexts(ItemTable::Word);

        EXPECT_EQ(state.ItemTexts.Cells[65][ItemValueColumn], c.fuelInTank) << c.demo;
        EXPECT_EQ(state.EstimatedRange, c.range) << c.demo << " " << c.parameterTank;
    }
}

} // namespace
} // namespace vx30
