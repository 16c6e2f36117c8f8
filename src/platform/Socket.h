#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx30 {

// A TCP socket of the system (a descriptor, or a SOCKET on Windows), always
// non-blocking. The network ports' only way to the system.
using SocketHandle = intptr_t;
constexpr SocketHandle NoSocket = -1;

// One address a name resolved to, as the system's sockaddr.
struct ResolvedAddress {
    uint8_t Bytes[128] = {};
    int32_t Length = 0;
};

// The addresses of host and port, IPv6 and IPv4, in the resolver's order.
// A name lookup may take as long as the system's resolver takes; a numeric
// address never waits. On failure error is one line with the reason.
bool ResolveHost(const std::string& host, uint16_t port, std::vector<ResolvedAddress>& addresses,
                 std::string& error);

// Makes a non-blocking socket for address with the options a serial link
// needs (no Nagle delay, keepalive probes that find a dead peer in about
// 30 s) and starts connecting it.
bool StartConnect(const ResolvedAddress& address, SocketHandle& socket, std::string& error);

enum class ConnectProgress { Pending, Connected, Failed };

// Whether a started connect has come through, without waiting.
ConnectProgress CheckConnect(SocketHandle socket, std::string& error);

// Sends what the socket takes now (sent may be 0).
bool SendSome(SocketHandle socket, const uint8_t* bytes, int32_t n, int32_t& sent,
              std::string& error);

enum class ReceiveResult { Ok, Closed, Failed };

// Reads what has arrived, up to n bytes, without waiting (received may be 0).
// Closed: the other end closed the connection in order.
ReceiveResult ReceiveSome(SocketHandle socket, uint8_t* buffer, int32_t n, int32_t& received,
                          std::string& error);

// Harmless on NoSocket.
void CloseSocket(SocketHandle socket);

// The system's words for an error number of a socket call.
std::string SocketErrorText(int errorNumber);

} // namespace vx30
