#include "report/ReportStoreEvents.h"

#include "events/EventStore.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace vx30 {

namespace {

constexpr int64_t MillisecondsPerMinute = 60000;

// The kinds a service report lists; program starts and picture transfers
// say nothing about the generator set.
const std::vector<EventKind> ReportedKinds = {
    EventKind::CodeAppeared, EventKind::CodeCleared, EventKind::CodeCountChanged,
    EventKind::LinkUp,       EventKind::LinkDown,    EventKind::ParameterWrite,
};

ReportEventKind ReportKindOf(EventKind kind) {
    switch (kind) {
    case EventKind::CodeAppeared:
        return ReportEventKind::CodeAppeared;
    case EventKind::CodeCleared:
        return ReportEventKind::CodeCleared;
    case EventKind::CodeCountChanged:
        return ReportEventKind::CodeCountChanged;
    case EventKind::LinkDown:
        return ReportEventKind::LinkDown;
    case EventKind::ParameterWrite:
        return ReportEventKind::ParameterWrite;
    default:
        return ReportEventKind::LinkUp;
    }
}

LocalDateTime LocalTimeOf(const EventTime& time) {
    const QDateTime shown = QDateTime::fromMSecsSinceEpoch(
        time.UtcMilliseconds + time.OffsetMinutes * MillisecondsPerMinute, QTimeZone::utc());
    return {shown.date().year(), shown.date().month(),  shown.date().day(),
            shown.time().hour(), shown.time().minute(), shown.time().second()};
}

QDateTime LocalQDateTime(const LocalDateTime& time) {
    return QDateTime(QDate(time.Year, time.Month, time.Day),
                     QTime(time.Hour, time.Minute, time.Second));
}

std::string ParametersText(const std::vector<ParameterChange>& parameters) {
    std::string text;
    for (const ParameterChange& change : parameters) {
        text += (text.empty() ? "" : ", ") + std::to_string(change.Id) + ": " +
                std::to_string(change.OldValue) + " \u2192 " + std::to_string(change.NewValue);
    }
    return text;
}

} // namespace

ReportEvent ReportEventOf(const Event& event) {
    ReportEvent shown;
    shown.Time = LocalTimeOf(event.Time);
    shown.Kind = ReportKindOf(event.Kind);
    if (IsTroubleCodeKind(event.Kind)) {
        shown.Spn = event.Code.Spn;
        shown.Fmi = event.Code.Fmi;
        shown.OccurrenceCount = event.Code.Occurrences;
        shown.PreviousOccurrenceCount = event.Code.PreviousOccurrences;
    }
    switch (event.Kind) {
    case EventKind::LinkUp:
        shown.Firmware = event.Firmware;
        break;
    case EventKind::LinkDown:
        shown.Detail = event.Text;
        shown.Cause = event.Cause;
        break;
    case EventKind::ParameterWrite:
        shown.Detail = ParametersText(event.Parameters);
        shown.Failed = event.Outcome == ActionOutcome::Failed;
        break;
    default:
        break;
    }
    return shown;
}

bool StoreReportEvents::EventsOfLastDays(const std::string& barcode, const LocalDateTime& now,
                                         int days, size_t limit, std::vector<ReportEvent>& events,
                                         std::string& error) const {
    events.clear();
    if (limit == 0) {
        return true; // the store's limit 0 would mean none
    }
    const QDateTime end = LocalQDateTime(now);
    EventQuery query;
    query.SinceUtcMilliseconds = end.addDays(-days).toMSecsSinceEpoch();
    // The report's time has whole seconds; an event later in that second
    // still belongs to it.
    query.UntilUtcMilliseconds = end.toMSecsSinceEpoch() + 1000;
    query.Kinds = ReportedKinds;
    query.BarCode = barcode;
    query.NewestFirst = true;
    query.Limit = static_cast<int64_t>(limit);
    std::vector<Event> stored;
    const StoreStatus status = store_.Query(query, stored);
    if (!status.Ok) {
        error = status.Error;
        return false;
    }
    events.reserve(stored.size());
    for (const Event& event : stored) {
        events.push_back(ReportEventOf(event));
    }
    return true;
}

} // namespace vx30
