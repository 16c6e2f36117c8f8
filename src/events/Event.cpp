#include "events/Event.h"

#include <utility>

namespace vx30 {

namespace {

Event Stamped(EventKind kind, const EventTime& time, const std::string& barCode) {
    Event event;
    event.Kind = kind;
    event.Time = time;
    event.BarCode = barCode;
    return event;
}

} // namespace

Event TroubleCodeEvent(EventKind kind, const EventTime& time, const std::string& barCode,
                       const TroubleCodeFields& code) {
    Event event = Stamped(kind, time, barCode);
    event.Code = code;
    return event;
}

Event LinkUpEvent(const EventTime& time, const std::string& barCode, const std::string& firmware) {
    Event event = Stamped(EventKind::LinkUp, time, barCode);
    event.Firmware = firmware;
    return event;
}

Event LinkDownEvent(const EventTime& time, const std::string& barCode, const std::string& reason) {
    Event event = Stamped(EventKind::LinkDown, time, barCode);
    event.Text = reason;
    return event;
}

Event LinkDownEvent(const EventTime& time, const std::string& barCode, const std::string& reason,
                    const LinkStopCause& cause) {
    Event event = LinkDownEvent(time, barCode, reason);
    event.Cause = cause;
    return event;
}

Event ParameterWriteEvent(const EventTime& time, const std::string& barCode,
                          std::vector<ParameterChange> parameters, ActionOutcome outcome) {
    Event event = Stamped(EventKind::ParameterWrite, time, barCode);
    event.Parameters = std::move(parameters);
    event.Outcome = outcome;
    return event;
}

Event PictureEvent(EventKind kind, const EventTime& time, const std::string& barCode,
                   int32_t blocks, ActionOutcome outcome) {
    Event event = Stamped(kind, time, barCode);
    event.Blocks = blocks;
    event.Outcome = outcome;
    return event;
}

Event ProgramEvent(EventKind kind, const EventTime& time, const std::string& note) {
    Event event = Stamped(kind, time, std::string());
    event.Text = note;
    return event;
}

} // namespace vx30
