#include "gateway/GatewayEventPayload.h"

#include "events/EventDetails.h"
#include "events/EventKind.h"
#include "protocol/FmiText.h"
#include "session/LinkStopReason.h"
#include "tool/JsonText.h"

namespace vx30::gateway {

using namespace tool;

std::string GatewayEventPayload(const std::string& eventJson, const std::string& name,
                                const std::string& key, const std::string& gatewayId,
                                const ItemTextGrid& itemTexts, uint8_t languageIndex,
                                const EventTexts& eventTexts) {
    JsonDocument event = JsonDocument::parse(eventJson, nullptr, false);
    if (event.is_discarded() || !event.is_object()) {
        return eventJson;
    }
    const auto spn = event.find("spn");
    const auto fmi = event.find("fmi");
    if (spn != event.end() && fmi != event.end() && spn->is_number_unsigned() &&
        fmi->is_number_unsigned()) {
        AdtcRecord record{};
        record.Spn = spn->get<uint32_t>();
        record.Fmi = static_cast<uint8_t>(fmi->get<uint32_t>());
        event["spn_text"] = AdtcSpnLine(record, itemTexts);
        event["fmi_text"] = FmiText(record.Fmi, languageIndex);
    }
    const auto kind = event.find("kind");
    if (kind != event.end() && kind->is_string() &&
        kind->get<std::string>() == EventKindName(EventKind::LinkDown)) {
        // The history's reader knows the cause's fields; the event's JSON
        // carries them under the same names as its details column.
        Event linkDown;
        linkDown.Kind = EventKind::LinkDown;
        ReadEventDetails(eventJson, linkDown);
        event["reason_text"] = LinkStopText(linkDown.Cause, linkDown.Text, eventTexts, itemTexts);
    }
    if (!name.empty()) {
        event["controller"] = name;
    }
    if (!key.empty()) {
        event["key"] = key;
    }
    event["gateway"] = gatewayId;
    return JsonText(std::move(event));
}

} // namespace vx30::gateway
