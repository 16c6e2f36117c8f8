#pragma once

#include "link/LinkEvents.h"
#include "link/ProgramState.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "serial/SerialDevice.h"

#include <string>

namespace vx30 {

// What the link supervisor and the transfer procedures work with. The main
// window (or the headless tool) makes one and keeps it for the whole run;
// it owns everything referred to here, the one random generator included
// (the demo draws from the same instance).
struct LinkContext {
    ProgramState& state;
    // The port of the RS-232 Setting window. Null or closed: requests are
    // built but go unanswered, and the time-outs stop the link.
    SerialDevice* device;
    const Clock& clock;
    RandomSource& random; // the echo bytes
    LinkEvents& events;
    std::string programFolder; // holds the Record folder of the day files
};

} // namespace vx30
