#include "events/EventDetails.h"

#include "events/ParameterChangesJson.h"

#include <limits>

namespace vx30 {

namespace {

using Json = nlohmann::ordered_json;

template <typename Number> Number NumberOf(const Json& object, const char* key, Number fallback) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return fallback;
    }
    const auto value = found->get<int64_t>();
    if (value < static_cast<int64_t>(std::numeric_limits<Number>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<Number>::max())) {
        return fallback;
    }
    return static_cast<Number>(value);
}

std::string TextOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool FlagOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

ActionOutcome OutcomeOf(const Json& object) {
    return TextOf(object, "outcome") == "succeeded" ? ActionOutcome::Succeeded
                                                    : ActionOutcome::Failed;
}

std::vector<ParameterChange> ParametersOf(const Json& object) {
    std::vector<ParameterChange> parameters;
    const auto found = object.find("parameters");
    if (found == object.end() || !found->is_array()) {
        return parameters;
    }
    for (const Json& item : *found) {
        if (!item.is_object()) {
            continue;
        }
        ParameterChange change;
        change.Id = NumberOf<uint8_t>(item, "id", 0);
        change.OldValue = NumberOf<int32_t>(item, "old", 0);
        change.NewValue = NumberOf<int32_t>(item, "new", 0);
        change.Acknowledged = FlagOf(item, "acknowledged");
        const auto readBack = item.find("read_back");
        change.ReadBack = readBack != item.end() && readBack->is_number_integer();
        change.ReadBackValue = change.ReadBack ? NumberOf<int32_t>(item, "read_back", 0) : 0;
        parameters.push_back(change);
    }
    return parameters;
}

} // namespace

std::string EventDetailsJson(const Event& event) {
    Json details = Json::object();
    switch (event.Kind) {
    case EventKind::CodeAppeared:
    case EventKind::CodeCleared:
    case EventKind::CodeCountChanged:
        details["lamp_status"] = event.Code.LampStatus;
        details["occurrences"] = event.Code.Occurrences;
        if (event.Kind == EventKind::CodeCountChanged) {
            details["previous_occurrences"] = event.Code.PreviousOccurrences;
        }
        details["engine_hours_raw"] = event.Code.EngineHoursRaw;
        break;
    default:
        AddActionFields(event, details);
        break;
    }
    if (!event.Controller.empty()) {
        details["controller"] = event.Controller;
    }
    if (details.empty()) {
        return std::string();
    }
    // Texts from the controller may hold any byte: replaced rather than
    // refused, so that an odd bar code never costs the event.
    return details.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void ReadEventDetails(const std::string& details, Event& event) {
    if (details.empty()) {
        return;
    }
    const Json object = Json::parse(details, nullptr, false);
    if (!object.is_object()) {
        return;
    }
    switch (event.Kind) {
    case EventKind::CodeAppeared:
    case EventKind::CodeCleared:
    case EventKind::CodeCountChanged:
        event.Code.LampStatus = NumberOf<uint8_t>(object, "lamp_status", 0);
        event.Code.Occurrences = NumberOf<uint8_t>(object, "occurrences", 0);
        event.Code.PreviousOccurrences = NumberOf<uint8_t>(object, "previous_occurrences", 0);
        event.Code.EngineHoursRaw = NumberOf<uint32_t>(object, "engine_hours_raw", 0);
        break;
    case EventKind::LinkUp:
        event.Firmware = TextOf(object, "firmware");
        break;
    case EventKind::LinkDown:
        event.Text = TextOf(object, "reason");
        break;
    case EventKind::ParameterWrite:
        event.Outcome = OutcomeOf(object);
        event.Parameters = ParametersOf(object);
        break;
    case EventKind::PictureUpload:
    case EventKind::PictureDownload:
    case EventKind::PictureDefault:
        event.Blocks = NumberOf<int32_t>(object, "blocks", 0);
        event.Outcome = OutcomeOf(object);
        break;
    case EventKind::ProgramStart:
    case EventKind::ProgramStop:
    case EventKind::GatewayStart:
    case EventKind::GatewayStop:
        event.Text = TextOf(object, "note");
        break;
    }
    event.Controller = TextOf(object, "controller");
}

} // namespace vx30
