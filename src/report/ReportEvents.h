#pragma once

#include "events/LinkStopCause.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx30 {

// What the service report shows of the event history: the trouble codes
// that came and went, the link and the parameter writes. The report takes
// plain records and never opens a store itself, so whatever keeps the
// history (the event store, a test) hands them over through
// ReportEventSource.
enum class ReportEventKind {
    CodeAppeared,
    CodeCleared,
    CodeCountChanged, // a code's occurrence count went up while it stayed active
    LinkUp,
    LinkDown,
    ParameterWrite,
};

struct ReportEvent {
    LocalDateTime Time; // local time of the PC that saw it
    ReportEventKind Kind = ReportEventKind::LinkUp;
    // The code of the three code kinds; the report writes its SPN name and
    // FMI text in the report's language.
    uint32_t Spn = 0;
    uint8_t Fmi = 0;
    uint8_t OccurrenceCount = 0;
    // A count change's count before; it may be higher than the new one (a
    // controller that counts down or was reset).
    uint8_t PreviousOccurrenceCount = 0;
    // A link-up's firmware version; the report puts its own label before it.
    std::string Firmware;
    // A parameter write the controller did not take whole.
    bool Failed = false;
    // Anything else the history holds, for a person: why the link went
    // down, which parameters were written and to what.
    std::string Detail;
    // A link-down's cause, which the report words in its language; of kind
    // Text when there is only Detail.
    LinkStopCause Cause;
};

// The newest events, at most limit, of one controller (by its bar code)
// from `days` days before `now` up to `now`, newest first: a week of a
// flapping link must not run to dozens of pages, so the report asks for one
// more than it shows and says when older ones were left out. False, with
// the reason in error, when the history is there but cannot be read; the
// report then says so instead of listing nothing.
class ReportEventSource {
public:
    virtual ~ReportEventSource() = default;
    virtual bool EventsOfLastDays(const std::string& barcode, const LocalDateTime& now, int days,
                                  size_t limit, std::vector<ReportEvent>& events,
                                  std::string& error) const = 0;
};

} // namespace vx30
