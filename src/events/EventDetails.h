#pragma once

#include "events/Event.h"

#include <string>

namespace vx30 {

// The store's details column: the fields of an event's kind that have no
// column of their own, as a JSON object. Empty when the kind has none to
// keep (a program start without a note).
std::string EventDetailsJson(const Event& event);

// Fills the kind's fields of event from its details column. A field that is
// missing or of another type keeps its default: a file edited by hand or
// written by a newer program still reads.
void ReadEventDetails(const std::string& details, Event& event);

} // namespace vx30
