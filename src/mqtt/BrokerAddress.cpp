#include "mqtt/BrokerAddress.h"

#include <cctype>

namespace vx30::mqtt {

namespace {

bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

// A host name or an IPv4 address: letters, digits, '-', '.', '_'.
bool PlainHost(const std::string& host) {
    if (host.empty()) {
        return false;
    }
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') {
            return false;
        }
    }
    return true;
}

bool Ipv6Host(const std::string& host) {
    if (host.empty()) {
        return false;
    }
    for (char c : host) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseBrokerUrl(const std::string& url, BrokerAddress& address, std::string& error) {
    const std::string usage = "the broker is mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
    BrokerAddress parsed;
    std::string rest;
    if (url.rfind("mqtt://", 0) == 0) {
        rest = url.substr(7);
    } else if (url.rfind("mqtts://", 0) == 0) {
        rest = url.substr(8);
        parsed.Tls = true;
        parsed.Port = TlsPort;
    } else {
        error = usage;
        return false;
    }
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    // Said for what they are, before the port is looked for: "user:pass@"
    // would otherwise read as a bad port number. The address is never
    // echoed, as it may hold a password.
    if (rest.find('@') != std::string::npos) {
        error = "the broker's address holds no user or password: give --mqtt-username and "
                "--mqtt-password-file (or VX30_MQTT_PASSWORD)";
        return false;
    }
    if (rest.find('/') != std::string::npos) {
        error = usage + " (no path after the host: MQTT has none)";
        return false;
    }
    if (rest.find_first_of("?#") != std::string::npos) {
        error = usage + " (no query or fragment after the host)";
        return false;
    }
    std::string portText;
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) {
            error = usage + " (an IPv6 address in brackets)";
            return false;
        }
        parsed.Host = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (!after.empty() && after[0] != ':') {
            error = usage;
            return false;
        }
        portText = after.empty() ? std::string() : after.substr(1);
        if (!Ipv6Host(parsed.Host)) {
            error = usage + " (not an IPv6 address: " + parsed.Host + ")";
            return false;
        }
        if (!after.empty() && !ParsePort(portText, parsed.Port)) {
            error = "the broker's port is a number from 1 to 65535";
            return false;
        }
    } else {
        const size_t colon = rest.find(':');
        parsed.Host = rest.substr(0, colon);
        if (colon != std::string::npos && !ParsePort(rest.substr(colon + 1), parsed.Port)) {
            error = "the broker's port is a number from 1 to 65535";
            return false;
        }
        if (!PlainHost(parsed.Host)) {
            error = usage + " (no user, path or query in the address)";
            return false;
        }
    }
    address = parsed;
    return true;
}

std::string BrokerText(const BrokerAddress& address) {
    const bool ipv6 = address.Host.find(':') != std::string::npos;
    return (ipv6 ? "[" + address.Host + "]" : address.Host) + ":" + std::to_string(address.Port);
}

} // namespace vx30::mqtt
