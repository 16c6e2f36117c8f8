#pragma once

#include "platform/PortAddress.h"

#include <string>

namespace vx30::sim {

// A --listen address: tcp://HOST:PORT with HOST a numeric IPv4 or IPv6
// address or a name, and PORT 0 for any free port. RFC 2217 is not served:
// the simulator stands for a raw server.
bool ParseListenAddress(const std::string& text, PortAddress& address, std::string& error);

} // namespace vx30::sim
