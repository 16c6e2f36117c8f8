#pragma once

#include <string>

namespace vx30::gateway {

// A controller's name as --port NAME=PATH gives it, and the gateway's id:
// they become MQTT topic levels, so only letters, digits, '-' and '_' (no
// '+', '#' or '/', which would turn a topic into a wildcard or another
// level), 1..64 of them.
constexpr size_t LongestTopicName = 64;
bool ValidTopicName(const std::string& name);

// The reason a name is refused, for the error line.
std::string TopicNameRule();

// The host name as a gateway id: every character the rule does not allow
// becomes '-', cut to the longest allowed; "gateway" when nothing is left.
std::string GatewayIdFromHostName(const std::string& hostName);

// This machine's host name as a gateway id.
std::string DefaultGatewayId();

} // namespace vx30::gateway
