#pragma once

#include "events/Event.h"
#include "events/EventQuery.h"
#include "views/ItemTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx30 {

// What the Event Log window shows of one event, and what its CSV export
// writes: every text ready, in the program's language.
struct EventLogRow {
    int64_t Id = 0;
    std::string Time;      // local, with its offset: "2026-12-16T19:30:12.345+01:00"
    std::string ShownTime; // the same for the table: "2026-12-16 19:30:12 +01:00"
    std::string KindName;  // stable: "code-appeared"
    std::string Kind;      // for people, in the language
    std::string BarCode;
    std::string Spn;     // trouble-code kinds: the number; empty for the others
    std::string Fmi;     // the same
    std::string SpnText; // the item list's name of the SPN ("110 - Engine Coolant ...")
    std::string FmiText; // "FMI=0 " and its text in the language
    std::string Details; // the kind's other fields: "lamps amber, occurrences 2, ..."
};

// The kind for people, in language (0 English, 1 Traditional Chinese, 2
// Simplified Chinese; English for any other).
std::string EventKindText(EventKind kind, uint8_t language);

// The row of event. SPN names come from itemTexts, the item list in the
// language of the moment, so an old event reads in today's language.
EventLogRow EventLogRowOf(const Event& event, const ItemTextGrid& itemTexts, uint8_t language);

// The SPN and FMI column of the window: "110 - Engine Coolant Temperature /
// FMI=0 ..."; empty for the kinds without a code.
std::string EventCodeText(const EventLogRow& row);

// A calendar day of the local clock.
struct LocalDay {
    int Year = 1970;
    int Month = 1; // 1..12
    int Day = 1;   // 1..31
};

// The first millisecond of day on the local clock, as UTC milliseconds
// (the system's time zone rules; a day that begins in a clock change
// begins at its first existing minute).
int64_t LocalDayStartUtcMilliseconds(const LocalDay& day);

// The window's choices: one kind or all, and local days from and to, both
// taken whole. A range given backwards is read forwards: a user who picks
// the later day first means the same days.
struct EventLogFilter {
    std::optional<EventKind> Kind;
    std::optional<LocalDay> From;
    std::optional<LocalDay> To;
};

// The query of the filter, newest first.
EventQuery EventLogQuery(const EventLogFilter& filter);

// The CSV export (RFC 4180: CRLF line ends, a field with a comma, quote or
// line break quoted, quotes doubled; texts from outside the program that a
// spreadsheet would take for a formula begin with a single quote). It
// begins with UTF-8's byte-order mark, so that a spreadsheet reads the
// Chinese texts as UTF-8, and a heading line:
//   id,time,kind,kind_text,bar_code,spn,fmi,spn_text,fmi_text,details
std::string EventLogCsvHeading();
// One row of it, added to out.
void AppendEventLogCsvRow(std::string& out, const EventLogRow& row);
// The heading and the rows.
std::string EventLogCsv(const std::vector<EventLogRow>& rows);

} // namespace vx30
