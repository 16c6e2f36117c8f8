#pragma once

#include <string>

namespace vx30::mqtt {

constexpr int PlainPort = 1883;
constexpr int TlsPort = 8883;

// Where the broker listens and whether the connection is TLS.
struct BrokerAddress {
    std::string Host;
    int Port = PlainPort;
    bool Tls = false;
};

// "mqtt://HOST[:PORT]" or "mqtts://HOST[:PORT]" (ports 1883 and 8883 when
// not given); an IPv6 address goes in brackets ("mqtt://[::1]:1883"). Only
// the host and port: a path, a user in the address ("user@host") or a
// query is refused, so a password can never ride along on a command line.
bool ParseBrokerUrl(const std::string& url, BrokerAddress& address, std::string& error);

// "127.0.0.1:1883" (brackets around an IPv6 address), for messages.
std::string BrokerText(const BrokerAddress& address);

} // namespace vx30::mqtt
