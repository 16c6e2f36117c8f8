#include "events/EventFields.h"

#include "events/ParameterChangesJson.h"

namespace vx30 {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* LampNames[4] = {"protect", "amber", "red", "mil"};

bool LampLit(uint8_t lampStatus, int lamp) {
    return ((lampStatus >> (2 * lamp)) & 1) != 0;
}

const char* OutcomeText(ActionOutcome outcome) {
    return outcome == ActionOutcome::Succeeded ? "succeeded" : "failed";
}

std::string ParametersText(const std::vector<ParameterChange>& parameters) {
    std::string text;
    for (const ParameterChange& change : parameters) {
        if (!text.empty()) {
            text += "; ";
        }
        text += std::to_string(change.Id) + ": " + std::to_string(change.OldValue) + " -> " +
                std::to_string(change.NewValue);
        text += change.Acknowledged ? " acknowledged" : " not acknowledged";
        text += change.ReadBack ? ", read back " + std::to_string(change.ReadBackValue)
                                : ", not read back";
    }
    return text.empty() ? "none" : text;
}

void AddCodeFields(std::vector<EventField>& fields, const Event& event) {
    const TroubleCodeFields& code = event.Code;
    fields.push_back({"spn", std::to_string(code.Spn)});
    fields.push_back({"fmi", std::to_string(code.Fmi)});
    fields.push_back({"lamps", LampsText(code.LampStatus)});
    fields.push_back({"occurrences", std::to_string(code.Occurrences)});
    if (event.Kind == EventKind::CodeCountChanged) {
        fields.push_back({"previous-occurrences", std::to_string(code.PreviousOccurrences)});
    }
    fields.push_back({"engine-hours", EngineHoursText(code.EngineHoursRaw)});
}

} // namespace

std::string EngineHoursText(uint32_t raw) {
    // 0.05 h a unit: hundredths are raw × 5, exactly.
    const uint64_t hundredths = uint64_t{raw} * 5;
    std::string text = std::to_string(hundredths / 100);
    const auto fraction = static_cast<unsigned>(hundredths % 100);
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text;
}

std::string LampsText(uint8_t lampStatus) {
    std::string text;
    for (int lamp = 0; lamp < 4; ++lamp) {
        if (LampLit(lampStatus, lamp)) {
            text += text.empty() ? "" : "+";
            text += LampNames[lamp];
        }
    }
    return text.empty() ? "none" : text;
}

std::vector<EventField> EventFieldsOf(const Event& event) {
    std::vector<EventField> fields;
    switch (event.Kind) {
    case EventKind::CodeAppeared:
    case EventKind::CodeCleared:
    case EventKind::CodeCountChanged:
        AddCodeFields(fields, event);
        break;
    case EventKind::LinkUp:
        fields.push_back({"firmware", event.Firmware});
        break;
    case EventKind::LinkDown:
        fields.push_back({"reason", event.Text});
        break;
    case EventKind::ParameterWrite:
        fields.push_back({"outcome", OutcomeText(event.Outcome)});
        fields.push_back({"parameters", ParametersText(event.Parameters)});
        break;
    case EventKind::PictureUpload:
    case EventKind::PictureDownload:
    case EventKind::PictureDefault:
        fields.push_back({"blocks", std::to_string(event.Blocks)});
        fields.push_back({"outcome", OutcomeText(event.Outcome)});
        break;
    case EventKind::ProgramStart:
    case EventKind::ProgramStop:
    case EventKind::GatewayStart:
    case EventKind::GatewayStop:
        if (!event.Text.empty()) {
            fields.push_back({"note", event.Text});
        }
        break;
    }
    return fields;
}

std::string EventDetailsText(const Event& event) {
    std::string text;
    for (const EventField& field : EventFieldsOf(event)) {
        if (!text.empty()) {
            text += ", ";
        }
        text.append(field.Name.data(), field.Name.size());
        text += ' ';
        text += field.Value;
    }
    return text;
}

std::string EventJson(const Event& event) {
    Json object = Json::object();
    object["id"] = event.Id;
    object["time"] = EventTimeText(event.Time);
    object["utc_ms"] = event.Time.UtcMilliseconds;
    object["offset_minutes"] = event.Time.OffsetMinutes;
    object["kind"] = std::string(EventKindName(event.Kind));
    object["barcode"] = event.BarCode;
    if (!event.Controller.empty()) {
        object["controller"] = event.Controller;
    }
    switch (event.Kind) {
    case EventKind::CodeAppeared:
    case EventKind::CodeCleared:
    case EventKind::CodeCountChanged: {
        const TroubleCodeFields& code = event.Code;
        object["spn"] = code.Spn;
        object["fmi"] = code.Fmi;
        object["lamp_status"] = code.LampStatus;
        Json lamps = Json::object();
        for (int lamp = 0; lamp < 4; ++lamp) {
            lamps[LampNames[lamp]] = LampLit(code.LampStatus, lamp);
        }
        object["lamps"] = std::move(lamps);
        object["occurrences"] = code.Occurrences;
        if (event.Kind == EventKind::CodeCountChanged) {
            object["previous_occurrences"] = code.PreviousOccurrences;
        }
        // Read from the decimal text, so that it prints as that text and
        // not as 61.70000000000001.
        object["engine_hours"] = Json::parse(EngineHoursText(code.EngineHoursRaw));
        break;
    }
    default:
        AddActionFields(event, object);
        break;
    }
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace vx30
