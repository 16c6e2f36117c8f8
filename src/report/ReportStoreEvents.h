#pragma once

#include "events/Event.h"
#include "report/ReportEvents.h"

namespace vx30 {

class EventStore;

// The report's events from the event store: the trouble codes that came
// and went and the link and parameter events of one controller. The store
// stays the caller's; this only reads it.
class StoreReportEvents final : public ReportEventSource {
public:
    explicit StoreReportEvents(EventStore& store) : store_(store) {}

    bool EventsOfLastDays(const std::string& barcode, const LocalDateTime& now, int days,
                          size_t limit, std::vector<ReportEvent>& events,
                          std::string& error) const override;

private:
    // Query is not const: it may set a damaged file aside on the way.
    EventStore& store_;
};

// One stored event as the report shows it, at the local time the PC that
// saw it showed. Parameter writes read "3: 250 → 500, 4: 1 → 2".
ReportEvent ReportEventOf(const Event& event);

} // namespace vx30
