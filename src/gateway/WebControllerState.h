#pragma once

#include "gateway/GatewaySession.h"
#include "session/ProgramState.h"
#include "web/FleetRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vx30::gateway {

// What the page needs of a session beyond its program state.
struct WebLinkView {
    std::string Name;
    std::string Gateway;
    bool LinkUp = false;
    std::string LinkReason;             // why it is down, for a person
    std::optional<int64_t> LastCycleMs; // the end of the last poll cycle, UTC
    FrameCounts Frames;
};

// A controller as the web page shows it, from a session's program state:
// its identity, the sixteen meters of the meter page, the 67 rows of the
// item list with their texts, and the trouble codes as the trouble code
// page lists them (newest first). Meters and codes only once a poll cycle
// has been read (LastCycleMs): before that the tables hold nothing real.
web::ControllerState WebControllerState(const ProgramState& state, const WebLinkView& view);

} // namespace vx30::gateway
