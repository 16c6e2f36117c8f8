#pragma once

#include "web/FleetRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx30::web {

// Where the page's history comes from: the gateway reads its event history
// and day files; a broker subscriber has none and leaves this out. Called on
// the web server's own thread, never on the feeder's, so a slow disk delays
// only the request that asked.
class HistorySource {
public:
    virtual ~HistorySource() = default;

    // The controller's events at or after sinceMs (since 1970, UTC), oldest
    // first, at most limit of the newest. False when it has none to give
    // (the web library then answers from the events it was fed).
    virtual bool Events(const std::string& controller, int64_t sinceMs, size_t limit,
                        std::vector<FleetEvent>& events) = 0;

    // The days (YYYYMMDD) that have a recorded day file, newest first.
    virtual std::vector<std::string> Days(const std::string& controller) = 0;

    // A day's samples of one curve item; false when that day or item has
    // none (the page says so), with a reason for a person in error.
    virtual bool Curve(const std::string& controller, int item, const std::string& day,
                       std::vector<CurvePoint>& points, std::string& error) = 0;
};

} // namespace vx30::web
