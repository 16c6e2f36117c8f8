#pragma once

#include "events/Event.h"
#include "session/EventTexts.h"
#include "views/ItemTexts.h"

#include <string>
#include <vector>

namespace vx30 {

// An event's fields for a person, in texts' language: "lamps amber,
// occurrences 2, engine-hours 61.7" in English, "燈號 琥珀色，發生次數 2，…"
// in Chinese. SPN and FMI are left out (the windows give them columns of
// their own); a link-down's reason is worded from its cause, with SPN names
// from items.
std::string EventDetailsShown(const Event& event, const EventTexts& texts,
                              const ItemTextGrid& items);

// The lit lamps of a lamp status byte in texts' language, or its word for none.
std::string LampsShown(uint8_t lampStatus, const EventTexts& texts);

// A parameter write's changes: "1: 5 -> 7 acknowledged, read back 7; ...".
std::string ParameterChangesShown(const std::vector<ParameterChange>& parameters,
                                  const EventTexts& texts);

} // namespace vx30
