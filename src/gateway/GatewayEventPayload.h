#pragma once

#include "session/EventTexts.h"
#include "views/AdtcTexts.h"

#include <cstdint>
#include <string>

namespace vx30::gateway {

// An event as the gateway publishes it: the history's JSON (EventJson)
// with "controller" (the configured name, when known), "key" (unique
// across stores and gateways, when known: what a reader drops a duplicate
// by), "gateway" (the gateway's id), for a trouble code "spn_text" and
// "fmi_text" in the chosen language, as the adtc topic writes them, and for
// a link-down "reason_text": why, worded in the language of eventTexts
// ("reason" stays the history's English text). The history keeps no texts:
// they are the front end's. A payload that is not a JSON object goes out as
// it is.
std::string GatewayEventPayload(const std::string& eventJson, const std::string& name,
                                const std::string& key, const std::string& gatewayId,
                                const ItemTextGrid& itemTexts, uint8_t languageIndex,
                                const EventTexts& eventTexts);

} // namespace vx30::gateway
