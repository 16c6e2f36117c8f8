#pragma once

#include "events/Event.h"
#include "tool/LanguageChoice.h"
#include "views/ItemTexts.h"

#include <string>

namespace vx30::ctl {

enum class EventFormat { Text, Csv, Json };

// What `vx30ctl events` prints of one event, with its newline. Kinds and
// field names are the stable ones of the store; the SPN's name and the
// FMI's text of a trouble-code event come in the chosen language
// (itemTexts filled for it). Texts from the controller are cleaned of
// control characters on their way to a terminal.
//   text: "2026-12-16T19:30:12.345+01:00  code-appeared  VX3024060017  spn 110,
//          fmi 0, ... | 110 - Engine Coolant Temperature | FMI=0 ..."
//   csv:  EventCsvHeader's columns; a text a spreadsheet would take for a
//         formula ("=2+3*7") begins with a single quote
//   json: the event's JSON object, with "spn_name" and "fmi_text" for a
//         trouble code
std::string EventLine(const Event& event, EventFormat format, const ItemTextGrid& itemTexts,
                      uint8_t languageIndex);

// UTF-8's byte-order mark (so that a spreadsheet reads the Chinese texts as
// UTF-8) and the heading line:
// id,time,kind,barcode,spn,fmi,spn_name,fmi_text,lamps,occurrences,
// previous_occurrences,engine_hours,firmware,reason,outcome,parameters,
// blocks,note
std::string EventCsvHeader();

} // namespace vx30::ctl
