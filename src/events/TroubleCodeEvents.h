#pragma once

#include "events/Event.h"
#include "protocol/LiveTables.h"

#include <cstdint>
#include <vector>

namespace vx30 {

// A trouble code the controller holds, as the store keeps it between reads
// (its "open record"): the newest record of its SPN and FMI.
struct OpenCode {
    uint32_t Spn = 0;
    uint8_t Fmi = 0;
    uint8_t LampStatus = 0;
    uint8_t Occurrences = 0;
    uint32_t EngineHoursRaw = 0;
};

bool operator==(const OpenCode& a, const OpenCode& b);
inline bool operator!=(const OpenCode& a, const OpenCode& b) {
    return !(a == b);
}
// By SPN, then FMI: the order code lists are kept in.
bool KeyBefore(const OpenCode& a, const OpenCode& b);

// The codes of a complete read of the controller's records, one per SPN
// and FMI (the newest record of each), sorted by KeyBefore. Complete: the
// record count (P23) and the newest record (P22) were read, P23 is not
// negative and every record 1..min(P23, 100) is valid. Record P22 is the
// newest, P22 - 1 the one before, going back round the 100 (P22 of 0, or
// outside 1..100, counts as 100). False, with codes left empty, when the
// read is not complete.
bool CompleteTroubleCodes(const LiveTables& tables, std::vector<OpenCode>& codes);

// One change between two code lists.
struct TroubleCodeChange {
    EventKind Kind = EventKind::CodeAppeared; // appeared, cleared or count changed
    TroubleCodeFields Code;
};

// What takes the open codes to the codes a complete read shows, in key
// order: a code only in now appeared; a code only in open was cleared (with
// its last fields); a code in both with another occurrence count changed
// its count (with now's fields and open's count as the previous one). A
// code whose lamps or hours alone moved gives no event. Both lists sorted
// by KeyBefore.
std::vector<TroubleCodeChange> TroubleCodeChanges(const std::vector<OpenCode>& open,
                                                  const std::vector<OpenCode>& now);

// The event fields of an open code.
TroubleCodeFields FieldsOf(const OpenCode& code);

} // namespace vx30
