#include "session/LinkStopReason.h"

#include "link/LinkStates.h"
#include "protocol/ItemRowTable.h"
#include "protocol/ProtocolConstants.h"
#include "views/ItemGrid.h"

#include <vector>

namespace vx30 {

namespace {

// A long list helps nobody: a controller that leaves out this many has a
// deeper problem than a missing sensor.
constexpr size_t MostNamed = 5;

std::string StateText(LinkState CommunicationState) {
    switch (CommunicationState) {
    case LinkState::ConnectFailed:
        return "the controller did not answer the echo handshake";
    case LinkState::IdentityFailed:
        return "the controller did not deliver its 32 parameters";
    case LinkState::PollFailed:
        return "the controller stopped answering";
    case LinkState::Closed:
        return "the link is closed";
    default:
        return "the link is in state " + std::to_string(StepNumber(CommunicationState));
    }
}

// "a, b and c", or the first MostNamed and how many more.
std::string ListText(const std::vector<std::string>& names) {
    std::string text;
    const size_t shown = names.size() > MostNamed ? MostNamed : names.size();
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    if (shown < names.size()) {
        text += " and " + std::to_string(names.size() - shown) + " more";
    }
    return text;
}

// "110 (Engine Coolant Temperature)": the item list's name without the SPN
// it starts with; the bare number for an SPN the list does not show.
std::string SpnText(const ProgramState& state, uint16_t spn) {
    std::string text = std::to_string(spn);
    const int row = SpnToRow(spn);
    if (row == NoItemRow) {
        return text;
    }
    std::string name = state.ItemTexts.Cells[row][ItemNameColumn];
    const std::string prefix = text + " - ";
    if (name.rfind(prefix, 0) == 0) {
        name.erase(0, prefix.size());
    }
    return name.empty() ? text : text + " (" + name + ")";
}

// What an item reply left out, when it came at all.
template <typename Entry, size_t N>
std::string MissingItems(const ProgramState& state, const Entry (&entries)[N], const uint16_t* spns,
                         int32_t count, const char* reply) {
    std::vector<std::string> missing;
    bool answered = false;
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i].valid) {
            answered = true;
        } else {
            missing.push_back(SpnText(state, spns[i]));
        }
    }
    if (!answered || missing.empty()) {
        return std::string();
    }
    return std::string("the controller answered without SPN") + (missing.size() > 1 ? "s " : " ") +
           ListText(missing) + " in its " + reply;
}

// What a parameter reply left out, when it came at all.
std::string MissingParameters(const ProgramState& state, const uint8_t* ids, int32_t count,
                              const char* reply) {
    std::vector<std::string> missing;
    bool answered = false;
    for (int32_t i = 0; i < count; ++i) {
        if (state.ParameterList[ids[i] - 1].valid) {
            answered = true;
        } else {
            missing.push_back(std::to_string(ids[i]));
        }
    }
    if (!answered || missing.empty()) {
        return std::string();
    }
    return std::string("the controller answered without parameter") +
           (missing.size() > 1 ? "s " : " ") + ListText(missing) + " in its " + reply;
}

std::string MissingText(const ProgramState& state) {
    if (state.CommunicationState == LinkState::IdentityFailed) {
        return MissingParameters(state, IdentityParameterIds, IdentityParameterCount,
                                 "reply to the request for all 32 parameters");
    }
    if (state.CommunicationState != LinkState::PollFailed) {
        return std::string();
    }
    switch (state.CommunicationStep) {
    case PollStep::Parameters:
        return MissingParameters(state, PollParameterIds, PollParameterCount, "parameter reply");
    case PollStep::ByteItems:
        return MissingItems(state, state.J1939ByteItems, ByteItemSpns, ByteItemCount,
                            "byte-item reply");
    case PollStep::WordItems:
        return MissingItems(state, state.J1939WordItems, WordItemSpns, WordItemCount,
                            "word-item reply");
    case PollStep::DWordItems:
        return MissingItems(state, state.J1939DWordItems, DWordItemSpns, DWordItemCount,
                            "double-word-item reply");
    default:
        return std::string();
    }
}

} // namespace

std::string LinkStopReason(const ProgramState& state) {
    const std::string missing = MissingText(state);
    return missing.empty() ? StateText(state.CommunicationState) : missing;
}

} // namespace vx30
