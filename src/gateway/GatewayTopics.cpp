#include "gateway/GatewayTopics.h"

namespace vx30::gateway {

ControllerTopics TopicsOf(const std::string& name) {
    const std::string base = "vx30/" + name + "/";
    return {base + "status", base + "identity", base + "values",
            base + "adtc",   base + "events",   base + "state"};
}

std::string GatewayStatusTopic(const std::string& gatewayId) {
    return "vx30/gateway/" + gatewayId + "/status";
}

std::string GatewayEventsTopic(const std::string& gatewayId) {
    return "vx30/gateway/" + gatewayId + "/events";
}

std::string GatewayStateTopic(const std::string& gatewayId) {
    return "vx30/gateway/" + gatewayId + "/state";
}

} // namespace vx30::gateway
