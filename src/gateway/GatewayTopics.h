#pragma once

#include <string>

namespace vx30::gateway {

// The topics of one controller, vx30/<name>/...:
//   status    retained "online" while its link polls, "offline" otherwise
//   identity  retained JSON after each identity read
//   values    the monitor's JSON once per poll cycle (QoS 0, not retained)
//   adtc      retained JSON of the active trouble codes
//   events    QoS 1 events from the event history, in order
//   state     the meter values for Home Assistant, when they move (QoS 0)
struct ControllerTopics {
    std::string Status;
    std::string Identity;
    std::string Values;
    std::string Adtc;
    std::string Events;
    std::string State;
};

ControllerTopics TopicsOf(const std::string& name);

// vx30/gateway/<id>/status: retained "online" while the gateway is
// connected; the broker's will sets "offline" when the gateway dies, and
// every controller's Home Assistant availability lists it.
std::string GatewayStatusTopic(const std::string& gatewayId);

// The gateway's own events (gateway-start, gateway-stop) and those of a
// controller it cannot name (a bar code neither read in this run nor found
// in a controller's day files) go to vx30/gateway/<id>/events.
std::string GatewayEventsTopic(const std::string& gatewayId);

// vx30/gateway/<id>/state: retained JSON of the gateway's own figures for
// Home Assistant (controllers linked, broker reconnects, events waiting).
std::string GatewayStateTopic(const std::string& gatewayId);

inline constexpr const char* OnlinePayload = "online";
inline constexpr const char* OfflinePayload = "offline";

} // namespace vx30::gateway
