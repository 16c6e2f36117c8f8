#include "sim/TcpListener.h"

#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vx30::sim {

namespace {

std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    uint16_t port = 0;
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
        return "[" + std::string(text) + "]:" + std::to_string(port);
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
    return std::string(text) + ":" + std::to_string(port);
}

} // namespace

TcpListener::~TcpListener() {
    if (listening_ >= 0) {
        ::close(listening_);
    }
}

bool TcpListener::Open(const PortAddress& address, std::string& error) {
    std::vector<ResolvedAddress> addresses;
    if (!ResolveHost(address.Host, address.Port, addresses, error)) {
        return false;
    }
    const auto* wanted = reinterpret_cast<const sockaddr*>(addresses.front().Bytes);
    const int fd = ::socket(wanted->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, wanted, static_cast<socklen_t>(addresses.front().Length)) != 0 ||
        ::listen(fd, 4) != 0) {
        error = std::string("listen on ") + HostPortText(address) + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    listening_ = fd;
    bound_ = "tcp://" + AddressText(bound);
    return true;
}

int TcpListener::Accept(std::string& peer) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int client = ::accept4(listening_, reinterpret_cast<sockaddr*>(&from), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) {
        return -1;
    }
    // Replies go out as the line paces them, a few bytes at a time: without
    // Nagle's delay, as a serial server sends what its UART received.
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    peer = AddressText(from);
    return client;
}

} // namespace vx30::sim
