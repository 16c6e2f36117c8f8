#include "session/EventLogExport.h"

#include "events/EventStore.h"
#include "platform/FileReplace.h"
#include "session/EventLogRows.h"

#include <vector>

namespace vx30 {

namespace {

// The file is written in pieces of about this size.
constexpr size_t PieceSize = 64 * 1024;

} // namespace

EventLogExportResult ExportEventLogCsv(EventStore& store, EventQuery query,
                                       const ItemTextGrid& itemTexts, uint8_t language,
                                       const std::string& path,
                                       const EventLogExportProgress& progress, int64_t pageSize) {
    EventLogExportResult result;
    query.Limit = pageSize > 0 ? pageSize : EventLogExportPageSize;
    query.After.reset();
    const FileReplaceResult written = ReplaceFileWith(path, [&](const FileContentWriter& write) {
        std::string out = EventLogCsvHeading();
        std::vector<Event> events;
        for (;;) {
            const StoreStatus read = store.Query(query, events);
            if (!read.SetAsidePath.empty()) {
                result.SetAsidePath = read.SetAsidePath;
                result.ReadError = read.Error;
                return false;
            }
            if (!read.Ok) {
                result.ReadError = read.Error;
                return false;
            }
            for (const Event& event : events) {
                AppendEventLogCsvRow(out, EventLogRowOf(event, itemTexts, language));
                if (out.size() >= PieceSize) {
                    if (!write(out.data(), out.size())) {
                        return false;
                    }
                    out.clear();
                }
            }
            result.Written += static_cast<int64_t>(events.size());
            if (progress && !progress(result.Written)) {
                result.Cancelled = true;
                return false;
            }
            if (static_cast<int64_t>(events.size()) < query.Limit) {
                break;
            }
            query.After = EventPosition{events.back().Time.UtcMilliseconds, events.back().Id};
        }
        return write(out.data(), out.size());
    });
    result.Ok = written.Ok;
    if (!written.Ok && !result.Cancelled && result.ReadError.empty()) {
        result.WriteError = written.Error;
    }
    if (!written.Ok) {
        result.Written = 0;
    }
    return result;
}

} // namespace vx30
