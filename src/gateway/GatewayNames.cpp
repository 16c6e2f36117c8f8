#include "gateway/GatewayNames.h"

#include <cctype>
#include <unistd.h>

namespace vx30::gateway {

namespace {

bool AllowedInName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

} // namespace

bool ValidTopicName(const std::string& name) {
    if (name.empty() || name.size() > LongestTopicName) {
        return false;
    }
    for (char c : name) {
        if (!AllowedInName(c)) {
            return false;
        }
    }
    return true;
}

std::string TopicNameRule() {
    return "1 to " + std::to_string(LongestTopicName) +
           " letters, digits, '-' or '_' (it becomes part of MQTT topics)";
}

std::string GatewayIdFromHostName(const std::string& hostName) {
    std::string id;
    for (char c : hostName) {
        if (id.size() == LongestTopicName) {
            break;
        }
        // ASCII letters only: isalnum of a UTF-8 byte depends on the locale.
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        id += ascii && AllowedInName(c) ? c : '-';
    }
    bool anyKept = false;
    for (char c : id) {
        anyKept = anyKept || c != '-';
    }
    return anyKept ? id : "gateway";
}

std::string DefaultGatewayId() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return GatewayIdFromHostName("");
    }
    return GatewayIdFromHostName(name);
}

} // namespace vx30::gateway
