#pragma once

#include "web/FleetModel.h"

#include <cstdint>
#include <map>
#include <string>

namespace vx30::gateway {

// The topics a dashboard reads: every controller's status, identity,
// values, trouble codes and events, and every gateway's status.
inline constexpr const char* DashboardSubscriptions[] = {
    "vx30/+/status", "vx30/+/identity", "vx30/+/values",
    "vx30/+/adtc",   "vx30/+/events",   "vx30/gateway/+/status",
};

// A broker's messages as the page's fleet: each controller holds what the
// dashboard has seen of it (and the broker's retained topics), nothing
// more, so several dashboards can watch the same broker side by side.
// A controller whose gateway's status is offline shows as unavailable
// (its link down), as the broker published that gateway's will.
class DashboardFeed {
public:
    explicit DashboardFeed(web::FleetModel& model) : model_(model) {}

    // One message; nowMs (since 1970, UTC) is when it came, which a values
    // message takes as the end of its poll cycle. Anything that is not one
    // of the topics or not the JSON they carry is passed over.
    void Message(const std::string& topic, const std::string& payload, int64_t nowMs);

    // Messages passed over since the start, for a note now and then.
    uint64_t Ignored() const { return ignored_; }

private:
    void Controller(const std::string& name, const std::string& part, const std::string& payload,
                    int64_t nowMs);

    web::FleetModel& model_;
    std::map<std::string, web::ControllerState> controllers_;
    uint64_t ignored_ = 0;
};

} // namespace vx30::gateway
