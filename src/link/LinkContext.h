#pragma once

#include "link/LinkData.h"
#include "link/LinkObserver.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/SerialDevice.h"

namespace vx30 {

// What the link supervisor and the transfer procedures work with. A session
// assembles it over what it owns and keeps it for its whole life.
struct LinkContext {
    LinkData& data;
    // Null or closed: requests are built but go unanswered, and the
    // time-outs stop the link.
    SerialDevice* device;
    const Clock& clock;
    RandomSource& random; // the echo bytes
    LinkObserver& observer;
};

} // namespace vx30
