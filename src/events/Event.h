#pragma once

#include "events/EventKind.h"
#include "events/EventTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx30 {

// A trouble code as an event carries it: the fields of the controller's
// record, without texts. The SPN's name and the FMI's text are looked up
// when the event is shown, in the language of the moment.
struct TroubleCodeFields {
    uint32_t Spn = 0;
    uint8_t Fmi = 0;
    uint8_t LampStatus = 0;          // four 2-bit lamp fields, as the controller sends them
    uint8_t Occurrences = 0;         // the occurrence count
    uint8_t PreviousOccurrences = 0; // code-count-changed: the count before
    uint32_t EngineHoursRaw = 0;     // engine hours when the record was stored, 0.05 h a unit
};

// One parameter of a parameter write.
struct ParameterChange {
    uint8_t Id = 0;            // 1..32
    int32_t OldValue = 0;      // what the controller held when the write began
    int32_t NewValue = 0;      // what was sent
    bool Acknowledged = false; // the controller took the whole write
    bool ReadBack = false;     // the read-back after the write came
    int32_t ReadBackValue = 0; // what it gave, when it came
};

// How a parameter write or a picture action ended: the lamp it left lime
// or red.
enum class ActionOutcome : uint8_t { Succeeded, Failed };

// One event. Which fields matter depends on the kind; the others stay at
// their defaults and are not stored.
struct Event {
    int64_t Id = 0; // the position in the store's sequence; 0 until written
    EventTime Time;
    EventKind Kind = EventKind::ProgramStart;
    std::string BarCode; // the controller's, empty when there is none
    // The name the recording program gives the controller's link (the
    // gateway's --port NAME); empty where one program has one link. Bar
    // codes cannot tell controllers apart: many are never set, and two
    // controllers may share one.
    std::string Controller;

    TroubleCodeFields Code;                           // code-appeared, -cleared, -count-changed
    std::string Firmware;                             // link-up
    std::string Text;                                 // link-down: the reason; program and gateway
                                                      // start and stop: an optional note
    std::vector<ParameterChange> Parameters;          // parameter-write
    int32_t Blocks = 0;                               // picture kinds: blocks moved, 0..160
    ActionOutcome Outcome = ActionOutcome::Succeeded; // parameter-write, picture kinds
};

// Events of each kind, stamped with time; the bar code is the controller's
// (empty for program and gateway events that concern none).
Event TroubleCodeEvent(EventKind kind, const EventTime& time, const std::string& barCode,
                       const TroubleCodeFields& code);
Event LinkUpEvent(const EventTime& time, const std::string& barCode, const std::string& firmware);
Event LinkDownEvent(const EventTime& time, const std::string& barCode, const std::string& reason);
Event ParameterWriteEvent(const EventTime& time, const std::string& barCode,
                          std::vector<ParameterChange> parameters, ActionOutcome outcome);
Event PictureEvent(EventKind kind, const EventTime& time, const std::string& barCode,
                   int32_t blocks, ActionOutcome outcome);
// ProgramStart, ProgramStop, GatewayStart or GatewayStop.
Event ProgramEvent(EventKind kind, const EventTime& time, const std::string& note = {});

} // namespace vx30
