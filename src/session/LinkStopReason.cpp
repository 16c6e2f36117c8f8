#include "session/LinkStopReason.h"

#include "link/LinkStates.h"
#include "protocol/ItemRowTable.h"
#include "protocol/ProtocolConstants.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

#include <vector>

namespace vx30 {

namespace {

// A long list helps nobody: a controller that leaves out this many has a
// deeper problem than a missing sensor.
constexpr size_t MostNamed = 5;

// What an item reply left out, when it came at all.
template <typename Entry, size_t N>
LinkStopCause MissingItems(const Entry (&entries)[N], const uint16_t* spns, int32_t count,
                           LinkReply reply) {
    LinkStopCause cause;
    bool answered = false;
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i].valid) {
            answered = true;
        } else {
            cause.Missing.push_back(spns[i]);
        }
    }
    if (answered && !cause.Missing.empty()) {
        cause.Kind = LinkStopKind::MissingItems;
        cause.Reply = reply;
    }
    return cause;
}

// What a parameter reply left out, when it came at all.
LinkStopCause MissingParameters(const ProgramState& state, const uint8_t* ids, int32_t count,
                                LinkReply reply) {
    LinkStopCause cause;
    bool answered = false;
    for (int32_t i = 0; i < count; ++i) {
        if (state.ParameterList[ids[i] - 1].valid) {
            answered = true;
        } else {
            cause.Missing.push_back(ids[i]);
        }
    }
    if (answered && !cause.Missing.empty()) {
        cause.Kind = LinkStopKind::MissingParameters;
        cause.Reply = reply;
    }
    return cause;
}

LinkStopCause MissingCause(const ProgramState& state) {
    if (state.CommunicationState == LinkState::IdentityFailed) {
        return MissingParameters(state, IdentityParameterIds, IdentityParameterCount,
                                 LinkReply::AllParameters);
    }
    if (state.CommunicationState != LinkState::PollFailed) {
        return {};
    }
    switch (state.CommunicationStep) {
    case PollStep::Parameters:
        return MissingParameters(state, PollParameterIds, PollParameterCount,
                                 LinkReply::Parameters);
    case PollStep::ByteItems:
        return MissingItems(state.J1939ByteItems, ByteItemSpns, ByteItemCount,
                            LinkReply::ByteItems);
    case PollStep::WordItems:
        return MissingItems(state.J1939WordItems, WordItemSpns, WordItemCount,
                            LinkReply::WordItems);
    case PollStep::DWordItems:
        return MissingItems(state.J1939DWordItems, DWordItemSpns, DWordItemCount,
                            LinkReply::DWordItems);
    default:
        return {};
    }
}

LinkStopCause StateCause(LinkState CommunicationState) {
    LinkStopCause cause;
    switch (CommunicationState) {
    case LinkState::ConnectFailed:
        cause.Kind = LinkStopKind::EchoUnanswered;
        break;
    case LinkState::IdentityFailed:
        cause.Kind = LinkStopKind::ParametersUndelivered;
        break;
    case LinkState::PollFailed:
        cause.Kind = LinkStopKind::StoppedAnswering;
        break;
    case LinkState::Closed:
        cause.Kind = LinkStopKind::Closed;
        break;
    default:
        cause.Kind = LinkStopKind::InState;
        cause.State = StepNumber(CommunicationState);
        break;
    }
    return cause;
}

// "a, b and c", or the first MostNamed and how many more.
std::string ListText(const std::vector<std::string>& names, const EventTexts& texts) {
    const size_t shown = names.size() > MostNamed ? MostNamed : names.size();
    std::string text;
    for (size_t i = 0; i < shown; ++i) {
        if (i == 0) {
            text = names[i];
        } else if (i + 1 == names.size()) {
            text = FilledText(texts[EventText::ListLast], {text, names[i]});
        } else {
            text = FilledText(texts[EventText::ListJoin], {text, names[i]});
        }
    }
    if (shown < names.size()) {
        text = FilledText(texts[EventText::ListMore], {text, std::to_string(names.size() - shown)});
    }
    return text;
}

// "110 (Engine Coolant Temperature)": the item list's name without the SPN
// it starts with; the bare number for an SPN the list does not show.
std::string SpnText(uint32_t spn, const EventTexts& texts, const ItemTextGrid& items) {
    std::string text = std::to_string(spn);
    const int row = spn <= 0xFFFF ? SpnToRow(static_cast<uint16_t>(spn)) : NoItemRow;
    if (row == NoItemRow) {
        return text;
    }
    std::string name = items.Cells[row][ItemNameColumn];
    const std::string prefix = text + " - ";
    if (name.rfind(prefix, 0) == 0) {
        name.erase(0, prefix.size());
    }
    return name.empty() ? text : FilledText(texts[EventText::SpnNamed], {text, name});
}

EventText ReplyText(LinkReply reply) {
    switch (reply) {
    case LinkReply::AllParameters:
        return EventText::ReplyAllParameters;
    case LinkReply::Parameters:
        return EventText::ReplyParameters;
    case LinkReply::ByteItems:
        return EventText::ReplyByteItems;
    case LinkReply::WordItems:
        return EventText::ReplyWordItems;
    case LinkReply::DWordItems:
    case LinkReply::None:
        break;
    }
    return EventText::ReplyDWordItems;
}

std::string MissingText(const LinkStopCause& cause, const EventTexts& texts,
                        const ItemTextGrid& items) {
    const bool spns = cause.Kind == LinkStopKind::MissingItems;
    std::vector<std::string> names;
    for (const uint32_t number : cause.Missing) {
        names.push_back(spns ? SpnText(number, texts, items) : std::to_string(number));
    }
    const bool one = names.size() == 1;
    const EventText pattern =
        spns ? (one ? EventText::ReasonMissingSpn : EventText::ReasonMissingSpns)
             : (one ? EventText::ReasonMissingParameter : EventText::ReasonMissingParameters);
    return FilledText(texts[pattern], {ListText(names, texts), texts[ReplyText(cause.Reply)]});
}

} // namespace

LinkStopCause LinkStopCauseOf(const ProgramState& state) {
    LinkStopCause missing = MissingCause(state);
    return missing.Kind != LinkStopKind::Text ? missing : StateCause(state.CommunicationState);
}

LinkStopCause PortGoneCause(const std::string& port, const std::string& portError) {
    LinkStopCause cause;
    cause.Kind = LinkStopKind::PortGone;
    cause.Port = port;
    cause.PortError = portError;
    return cause;
}

std::string LinkStopText(const LinkStopCause& cause, const std::string& reason,
                         const EventTexts& texts, const ItemTextGrid& items) {
    switch (cause.Kind) {
    case LinkStopKind::Text:
        return reason;
    case LinkStopKind::EchoUnanswered:
        return texts[EventText::ReasonEcho];
    case LinkStopKind::ParametersUndelivered:
        return texts[EventText::ReasonIdentity];
    case LinkStopKind::StoppedAnswering:
        return texts[EventText::ReasonSilent];
    case LinkStopKind::Closed:
        return texts[EventText::ReasonClosed];
    case LinkStopKind::InState:
        return FilledText(texts[EventText::ReasonState], {std::to_string(cause.State)});
    case LinkStopKind::MissingItems:
    case LinkStopKind::MissingParameters:
        return MissingText(cause, texts, items);
    case LinkStopKind::PortGone:
        return FilledText(texts[EventText::ReasonPortGone], {cause.Port, cause.PortError});
    }
    return reason;
}

std::string LinkStopReason(const ProgramState& state) {
    static const EventTexts english;
    return LinkStopText(LinkStopCauseOf(state), std::string(), english, state.ItemTexts);
}

} // namespace vx30
