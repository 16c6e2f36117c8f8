#include "platform/Socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vx30 {

namespace {

// A dead peer (a pulled network cable, a server switched off) sends
// nothing, not even a reset: after 10 s of silence a probe every 5 s, and
// 4 unanswered ones end the connection, about 30 s in all. Bytes sent and
// not acknowledged for as long end it too.
constexpr int KeepIdleSeconds = 10;
constexpr int KeepIntervalSeconds = 5;
constexpr int KeepCount = 4;
constexpr unsigned UnacknowledgedMs = 30000;

int Fd(SocketHandle socket) {
    return static_cast<int>(socket);
}

void SetOptions(int fd) {
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &KeepIdleSeconds, sizeof KeepIdleSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &KeepIntervalSeconds, sizeof KeepIntervalSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &KeepCount, sizeof KeepCount);
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &UnacknowledgedMs, sizeof UnacknowledgedMs);
}

} // namespace

std::string SocketErrorText(int errorNumber) {
    return std::strerror(errorNumber);
}

bool ResolveHost(const std::string& host, uint16_t port, std::vector<ResolvedAddress>& addresses,
                 std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (result == EAI_NONAME || result == EAI_ADDRFAMILY) {
        // AI_ADDRCONFIG hides ::1 and 127.0.0.1 on a machine whose only
        // interface is loopback; ask once more without it.
        hints.ai_flags = AI_NUMERICSERV;
        result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    }
    if (result != 0) {
        error = "the name " + host + " does not resolve: " +
                (result == EAI_SYSTEM ? SocketErrorText(errno) : gai_strerror(result));
        return false;
    }
    addresses.clear();
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        ResolvedAddress address;
        if (entry->ai_addrlen > sizeof address.Bytes) {
            continue;
        }
        std::memcpy(address.Bytes, entry->ai_addr, entry->ai_addrlen);
        address.Length = static_cast<int32_t>(entry->ai_addrlen);
        addresses.push_back(address);
    }
    freeaddrinfo(found);
    if (addresses.empty()) {
        error = "the name " + host + " does not resolve to an address";
        return false;
    }
    return true;
}

bool StartConnect(const ResolvedAddress& address, SocketHandle& socket, std::string& error) {
    const auto* peer = reinterpret_cast<const sockaddr*>(address.Bytes);
    const int fd = ::socket(peer->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = "socket: " + SocketErrorText(errno);
        return false;
    }
    SetOptions(fd);
    if (::connect(fd, peer, static_cast<socklen_t>(address.Length)) != 0 && errno != EINPROGRESS) {
        error = "connect: " + SocketErrorText(errno);
        ::close(fd);
        return false;
    }
    socket = fd;
    return true;
}

ConnectProgress CheckConnect(SocketHandle socket, std::string& error) {
    pollfd wait{Fd(socket), POLLOUT, 0};
    const int ready = ::poll(&wait, 1, 0);
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
        return ConnectProgress::Pending;
    }
    int problem = 0;
    socklen_t length = sizeof problem;
    if (ready < 0) {
        problem = errno;
    } else if (getsockopt(Fd(socket), SOL_SOCKET, SO_ERROR, &problem, &length) != 0) {
        problem = errno;
    }
    if (problem != 0) {
        error = "connect: " + SocketErrorText(problem);
        return ConnectProgress::Failed;
    }
    return ConnectProgress::Connected;
}

bool SendSome(SocketHandle socket, const uint8_t* bytes, int32_t n, int32_t& sent,
              std::string& error) {
    sent = 0;
    while (sent < n) {
        const ssize_t result =
            ::send(Fd(socket), bytes + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (result > 0) {
            sent += static_cast<int32_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        error = "write: " + SocketErrorText(result < 0 ? errno : EIO);
        return false;
    }
    return true;
}

ReceiveResult ReceiveSome(SocketHandle socket, uint8_t* buffer, int32_t n, int32_t& received,
                          std::string& error) {
    received = 0;
    for (;;) {
        const ssize_t result = ::recv(Fd(socket), buffer, static_cast<size_t>(n), 0);
        if (result > 0) {
            received = static_cast<int32_t>(result);
            // A server that keeps Nagle's algorithm on holds the rest of a
            // reply until its first part is acknowledged, and a delayed
            // acknowledgement makes that 40 ms an exchange. Acknowledging
            // at once (the kernel turns this off again by itself) keeps a
            // reply split in two as fast as a whole one.
            const int on = 1;
            setsockopt(Fd(socket), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            return ReceiveResult::Ok;
        }
        if (result == 0) {
            return ReceiveResult::Closed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return ReceiveResult::Ok;
        }
        error = "read: " + SocketErrorText(errno);
        return ReceiveResult::Failed;
    }
}

void CloseSocket(SocketHandle socket) {
    if (socket != NoSocket) {
        ::close(Fd(socket));
    }
}

} // namespace vx30
