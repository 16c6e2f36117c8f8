#pragma once

#include <cstdint>
#include <string>

namespace vx30 {

// How a port name reaches the controller: a local serial device, or a
// serial device server on the network, either as a raw byte stream
// ("transparent" mode, the server's line already set) or through telnet
// with the serial line's settings asked of the server.
enum class PortKind {
    SerialDevice, // /dev/ttyUSB0, COM3, anything without a scheme
    RawTcp,       // tcp://HOST:PORT
    Rfc2217,      // rfc2217://HOST:PORT
};

struct PortAddress {
    PortKind Kind = PortKind::SerialDevice;
    std::string Host;  // a name, an IPv4 address or an IPv6 address without brackets
    uint16_t Port = 0; // 1..65535 for the network kinds
};

// The name starts with a network scheme (case ignored), whether or not the
// rest makes sense; such a name is never opened as a device.
bool IsNetworkPortName(const std::string& name);

// Splits a port name. A name without a network scheme is a serial device
// and always parses. A network name needs a host and a decimal port in
// 1..65535; an IPv6 host is written in brackets ([::1]:4001). On failure
// error says what is wrong with it, without the name.
bool ParsePortAddress(const std::string& name, PortAddress& address, std::string& error);

// "HOST:PORT", IPv6 hosts in brackets, as a person would type it.
std::string HostPortText(const PortAddress& address);

} // namespace vx30
