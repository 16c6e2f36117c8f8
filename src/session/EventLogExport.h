#pragma once

#include "events/EventQuery.h"
#include "views/ItemTexts.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vx30 {

class EventStore;

// The Event Log's export reads this many events at a time: between pages
// the store is free for the link's appends, and the window and its
// progress bar move.
constexpr int64_t EventLogExportPageSize = 1000;

// What an export came to.
struct EventLogExportResult {
    bool Ok = false;
    bool Cancelled = false;   // progress said stop; the file is as it was
    int64_t Written = 0;      // events in the file
    std::string ReadError;    // the store could not be read (the file is as it was)
    std::string SetAsidePath; // the store was found damaged midway and set aside
    std::string WriteError;   // the file could not be written
};

// After each page: the events written so far; false cancels the export.
using EventLogExportProgress = std::function<bool(int64_t written)>;

// Writes the events of query as the Event Log's CSV (EventLogCsvHeading
// and a row each, texts in language) to path, replaced atomically. The
// events are read a page at a time and written as they come, so memory
// stays flat whatever the number of events. A store that cannot be read,
// or is found damaged on the way, leaves path as it was: a CSV with part
// of the history would pass for all of it.
EventLogExportResult ExportEventLogCsv(EventStore& store, EventQuery query,
                                       const ItemTextGrid& itemTexts, uint8_t language,
                                       const std::string& path,
                                       const EventLogExportProgress& progress,
                                       int64_t pageSize = EventLogExportPageSize);

} // namespace vx30
