#pragma once

#include "events/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace vx30 {

// One field of an event's kind for showing: a stable English name and the
// value as text. Names: "spn", "fmi", "lamps", "occurrences",
// "previous-occurrences", "engine-hours", "firmware", "reason", "outcome",
// "parameters", "blocks", "note".
struct EventField {
    std::string_view Name;
    std::string Value;
};

// The kind's fields in a fixed order, for the CSV of vx30ctl events and the
// details column of the Event Log window. Lamps read "amber+red" ("none"
// when none is lit), engine hours "61.7", outcomes "succeeded" or
// "failed", parameters "1: 5 -> 7 acknowledged, read back 7; 3: ...".
// Texts of the SPN and FMI are the front end's to add, in its language.
std::vector<EventField> EventFieldsOf(const Event& event);

// The fields as one line: "spn 110, fmi 0, lamps amber, occurrences 2, ...".
std::string EventDetailsText(const Event& event);

// Engine hours of a record: raw × 0.05, without trailing zeros ("61.7", "6.15", "0").
std::string EngineHoursText(uint32_t raw);

// The lit lamps of a lamp status byte: "protect", "amber", "red" and "mil"
// joined with "+", or "none". A lamp is lit when the lower bit of its field is set.
std::string LampsText(uint8_t lampStatus);

// The event as one JSON object on one line, for vx30ctl events --format json
// and for publishers:
//   {"id":7,"time":"2026-12-16T19:30:12.345+01:00","utc_ms":...,
//    "offset_minutes":60,"kind":"code-appeared","barcode":"VX3024060017",
//    "spn":110,"fmi":0,"lamp_status":4,"lamps":{"protect":false,"amber":true,
//    "red":false,"mil":false},"occurrences":2,"engine_hours":61.7}
// with the kind's own fields as EventFieldsOf names them (in snake case:
// "previous_occurrences", "engine_hours"; "parameters" as a list of
// {"id","old","new","acknowledged","read_back"} with read_back null when
// none came).
std::string EventJson(const Event& event);

} // namespace vx30
