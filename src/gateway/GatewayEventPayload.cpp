#include "gateway/GatewayEventPayload.h"

#include "protocol/FmiText.h"
#include "tool/JsonText.h"

namespace vx30::gateway {

using namespace tool;

std::string GatewayEventPayload(const std::string& eventJson, const std::string& name,
                                const std::string& key, const std::string& gatewayId,
                                const ItemTextGrid& itemTexts, uint8_t languageIndex) {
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
