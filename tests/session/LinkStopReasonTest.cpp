#include "session/LinkStopReason.h"

#include "link/LinkStates.h"
#include "protocol/ItemRowTable.h"
#include "protocol/ProtocolConstants.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vx30 {
namespace {

// The state a link gives up in, with the replies of the failed step as the
// decoders left them: every item valid except those named.
struct FailureCase {
    const char* name;
    LinkState communicationState;
    PollStep step;
    std::vector<int> missing; // SPNs, or parameter IDs for the parameter steps
    bool nothingCame;
    std::string text;
};

void Prepare(ProgramState& state, const FailureCase& c) {
    state.CommunicationState = c.communicationState;
    state.CommunicationStep = c.step;
    const auto valid = [&](int key) {
        return !c.nothingCame &&
               std::find(c.missing.begin(), c.missing.end(), key) == c.missing.end();
    };
    for (int id = 1; id <= ParameterCount; ++id) {
        state.ParameterList[id - 1].valid = valid(id) ? 1 : 0;
    }
    for (int i = 0; i < ByteItemCount; ++i) {
        state.J1939ByteItems[i].valid = valid(ByteItemSpns[i]) ? 1 : 0;
    }
    for (int i = 0; i < WordItemCount; ++i) {
        state.J1939WordItems[i].valid = valid(WordItemSpns[i]) ? 1 : 0;
    }
    for (int i = 0; i < DWordItemCount; ++i) {
        state.J1939DWordItems[i].valid = valid(DWordItemSpns[i]) ? 1 : 0;
    }
}

TEST(LinkStopReason, AControllerThatAnswersButLeavesSomethingOutIsToldFromASilentOne) {
    const FailureCase cases[] = {
        {"one item",
         LinkState::PollFailed,
         PollStep::ByteItems,
         {110},
         false,
         "the controller answered without SPN 110 (Engine Coolant Temperature) in its byte-item "
         "reply"},
        {"two items",
         LinkState::PollFailed,
         PollStep::WordItems,
         {190, 84},
         false,
         "the controller answered without SPNs 84 (Wheel-Based Vehicle Speed) and 190 (Engine "
         "Speed) in its word-item reply"},
        {"an item the list does not show",
         LinkState::PollFailed,
         PollStep::ByteItems,
         {16},
         false,
         "the controller answered without SPN 16 in its byte-item reply"},
        {"every item of the set",
         LinkState::PollFailed,
         PollStep::DWordItems,
         {182, 244, 245, 247, 250},
         false,
         "the controller stopped answering"}, // all five: nothing of the set came
        {"more than five",
         LinkState::PollFailed,
         PollStep::ByteItems,
         {51, 52, 82, 91, 92, 94, 96},
         false,
         "the controller answered without SPNs 51 (Throttle Position), 52 (Engine Intercooler "
         "Temperature), 82 (Air Start Pressure), 91 (Accelerator Pedal Position 1), 92 (Engine "
         "Percent Load At Current Speed) and 2 more in its byte-item reply"},
        {"silence",
         LinkState::PollFailed,
         PollStep::ByteItems,
         {},
         true,
         "the controller stopped answering"},
        {"poll parameters",
         LinkState::PollFailed,
         PollStep::Parameters,
         {29},
         false,
         "the controller answered without parameter 29 in its parameter reply"},
        {"identity",
         LinkState::IdentityFailed,
         PollStep::Parameters,
         {24, 25, 26},
         false,
         "the controller answered without parameters 24, 25 and 26 in its reply to the request "
         "for all 32 parameters"},
        {"identity in silence",
         LinkState::IdentityFailed,
         PollStep::Parameters,
         {},
         true,
         "the controller did not deliver its 32 parameters"},
        {"the adtc step",
         LinkState::PollFailed,
         PollStep::Adtc,
         {110},
         false,
         "the controller stopped answering"},
        {"echo",
         LinkState::ConnectFailed,
         PollStep::Parameters,
         {},
         true,
         "the controller did not answer the echo handshake"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_unique<ProgramState>();
        SetupItemGrid(state->ItemTexts);
        const struct {
            uint32_t spn;
            const char* name;
        } names[] = {
            {51, "51 - Throttle Position"},
            {52, "52 - Engine Intercooler Temperature"},
            {82, "82 - Air Start Pressure"},
            {84, "84 - Wheel-Based Vehicle Speed"},
            {91, "91 - Accelerator Pedal Position 1"},
            {92, "92 - Engine Percent Load At Current Speed"},
            {110, "110 - Engine Coolant Temperature"},
            {190, "Engine Speed"}, // without the number in front
        };
        for (const auto& n : names) {
            state->ItemTexts.Cells[SpnToRow(n.spn)][ItemNameColumn] = n.name;
        }
        Prepare(*state, c);
        EXPECT_EQ(LinkStopReason(*state), c.text);
    }
}

} // namespace
} // namespace vx30
