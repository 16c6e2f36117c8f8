#include "sim/ListenAddress.h"

namespace vx30::sim {

bool ParseListenAddress(const std::string& text, PortAddress& address, std::string& error) {
    // Port 0 is no address to connect to, but a fine one to listen on.
    const bool anyPort = text.size() > 2 && text.compare(text.size() - 2, 2, ":0") == 0;
    const std::string checked = anyPort ? text.substr(0, text.size() - 1) + "1" : text;
    if (!ParsePortAddress(checked, address, error)) {
        return false;
    }
    if (address.Kind != PortKind::RawTcp) {
        error = "only tcp:// is served";
        return false;
    }
    if (anyPort) {
        address.Port = 0;
    }
    return true;
}

} // namespace vx30::sim
