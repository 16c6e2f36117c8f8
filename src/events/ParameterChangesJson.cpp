#include "events/ParameterChangesJson.h"

namespace vx30 {

namespace {

// Only what the cause's kind uses, so that a link-down read by an older
// program or a person stays as short as before.
void AddLinkStopCause(const LinkStopCause& cause, nlohmann::ordered_json& object) {
    if (cause.Kind == LinkStopKind::Text) {
        return;
    }
    object["cause"] = std::string(LinkStopKindName(cause.Kind));
    switch (cause.Kind) {
    case LinkStopKind::InState:
        object["state"] = cause.State;
        break;
    case LinkStopKind::MissingItems:
    case LinkStopKind::MissingParameters:
        object["reply"] = std::string(LinkReplyName(cause.Reply));
        object["missing"] = cause.Missing;
        break;
    case LinkStopKind::PortGone:
        object["port"] = cause.Port;
        object["port_error"] = cause.PortError;
        break;
    default:
        break;
    }
}

} // namespace

nlohmann::ordered_json ParameterChangesJson(const std::vector<ParameterChange>& parameters) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ParameterChange& change : parameters) {
        nlohmann::ordered_json item = {{"id", change.Id},
                                       {"old", change.OldValue},
                                       {"new", change.NewValue},
                                       {"acknowledged", change.Acknowledged}};
        item["read_back"] = change.ReadBack ? nlohmann::ordered_json(change.ReadBackValue)
                                            : nlohmann::ordered_json(nullptr);
        list.push_back(std::move(item));
    }
    return list;
}

void AddActionFields(const Event& event, nlohmann::ordered_json& object) {
    const char* outcome = event.Outcome == ActionOutcome::Succeeded ? "succeeded" : "failed";
    switch (event.Kind) {
    case EventKind::LinkUp:
        object["firmware"] = event.Firmware;
        break;
    case EventKind::LinkDown:
        object["reason"] = event.Text;
        AddLinkStopCause(event.Cause, object);
        break;
    case EventKind::ParameterWrite:
        object["outcome"] = outcome;
        object["parameters"] = ParameterChangesJson(event.Parameters);
        break;
    case EventKind::PictureUpload:
    case EventKind::PictureDownload:
    case EventKind::PictureDefault:
        object["blocks"] = event.Blocks;
        object["outcome"] = outcome;
        break;
    case EventKind::ProgramStart:
    case EventKind::ProgramStop:
    case EventKind::GatewayStart:
    case EventKind::GatewayStop:
        if (!event.Text.empty()) {
            object["note"] = event.Text;
        }
        break;
    case EventKind::CodeAppeared:
    case EventKind::CodeCleared:
    case EventKind::CodeCountChanged:
        break;
    }
}

} // namespace vx30
