#include "platform/PortAddress.h"

#include <cctype>

namespace vx30 {

namespace {

struct Scheme {
    const char* prefix;
    PortKind kind;
};

constexpr Scheme Schemes[] = {
    {"tcp://", PortKind::RawTcp},
    {"rfc2217://", PortKind::Rfc2217},
};

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

const Scheme* FindScheme(const std::string& name) {
    for (const Scheme& scheme : Schemes) {
        if (StartsWithIgnoringCase(name, scheme.prefix)) {
            return &scheme;
        }
    }
    return nullptr;
}

bool ParsePortNumber(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

// Letters, digits, dots, hyphens and underscores: host names and IPv4
// addresses. Anything else (blanks, a path, a user@) is a typing mistake
// better named here than by the resolver.
bool PlainHost(const std::string& host) {
    for (const char c : host) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-' && c != '_') {
            return false;
        }
    }
    return !host.empty();
}

bool Ipv6Host(const std::string& host) {
    for (const char c : host) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0 && c != ':' && c != '.' && c != '%' &&
            std::isalnum(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return host.find(':') != std::string::npos;
}

} // namespace

bool IsNetworkPortName(const std::string& name) {
    return FindScheme(name) != nullptr;
}

bool ParsePortAddress(const std::string& name, PortAddress& address, std::string& error) {
    const Scheme* scheme = FindScheme(name);
    if (scheme == nullptr) {
        address = {};
        return true;
    }
    const std::string rest = name.substr(std::char_traits<char>::length(scheme->prefix));
    std::string host;
    std::string port;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) {
            error = "the IPv6 address has no closing bracket";
            return false;
        }
        host = rest.substr(1, close - 1);
        if (!Ipv6Host(host)) {
            error = "the brackets hold no IPv6 address";
            return false;
        }
        if (close + 1 >= rest.size() || rest[close + 1] != ':') {
            error = "the address needs a port (HOST:PORT)";
            return false;
        }
        port = rest.substr(close + 2);
    } else {
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos) {
            error = "the address needs a port (HOST:PORT)";
            return false;
        }
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (host.find(':') != std::string::npos) {
            error = "an IPv6 address goes in brackets ([::1]:PORT)";
            return false;
        }
        if (host.empty()) {
            error = "the address needs a host (HOST:PORT)";
            return false;
        }
        if (!PlainHost(host)) {
            error = "the host name holds characters no host name has";
            return false;
        }
    }
    if (!ParsePortNumber(port, address.Port)) {
        error = "the port must be a number from 1 to 65535";
        return false;
    }
    address.Kind = scheme->kind;
    address.Host = host;
    return true;
}

std::string HostPortText(const PortAddress& address) {
    const bool ipv6 = address.Host.find(':') != std::string::npos;
    return (ipv6 ? "[" + address.Host + "]" : address.Host) + ":" + std::to_string(address.Port);
}

} // namespace vx30
