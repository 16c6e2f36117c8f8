#include "platform/Socket.h"

// winsock2.h must come before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <mstcpip.h>
#include <windows.h>

#include <cstring>

namespace vx30 {

namespace {

// As on Linux: probes after 10 s of silence, every 5 s; Windows gives up
// after its own count of ten, so a dead peer is noticed within a minute at
// worst, usually sooner through the unacknowledged data.
constexpr unsigned long KeepIdleMs = 10000;
constexpr unsigned long KeepIntervalMs = 5000;

SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

bool WinsockStarted() {
    // Once per process; never cleaned up, as the process ends with it.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

void SetOptions(SOCKET socket) {
    const BOOL on = TRUE;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
    tcp_keepalive keepalive{};
    keepalive.onoff = 1;
    keepalive.keepalivetime = KeepIdleMs;
    keepalive.keepaliveinterval = KeepIntervalMs;
    DWORD returned = 0;
    WSAIoctl(socket, SIO_KEEPALIVE_VALS, &keepalive, sizeof keepalive, nullptr, 0, &returned,
             nullptr, nullptr);
}

} // namespace

std::string SocketErrorText(int errorNumber) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(errorNumber), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length > 0 && text != nullptr ? std::string(text, length)
                                                       : "error " + std::to_string(errorNumber);
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == '.' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

bool ResolveHost(const std::string& host, uint16_t port, std::vector<ResolvedAddress>& addresses,
                 std::string& error) {
    if (!WinsockStarted()) {
        error = "the network is not available: " + SocketErrorText(WSAGetLastError());
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (result != 0) {
        error = "the name " + host + " does not resolve: " + SocketErrorText(result);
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
    const SOCKET native = ::socket(peer->sa_family, SOCK_STREAM, IPPROTO_TCP);
    if (native == INVALID_SOCKET) {
        error = "socket: " + SocketErrorText(WSAGetLastError());
        return false;
    }
    u_long nonBlocking = 1;
    ioctlsocket(native, FIONBIO, &nonBlocking);
    SetHandleInformation(reinterpret_cast<HANDLE>(native), HANDLE_FLAG_INHERIT, 0);
    SetOptions(native);
    if (::connect(native, peer, address.Length) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
        error = "connect: " + SocketErrorText(WSAGetLastError());
        closesocket(native);
        return false;
    }
    socket = static_cast<SocketHandle>(native);
    return true;
}

ConnectProgress CheckConnect(SocketHandle socket, std::string& error) {
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(Native(socket), &writable);
    FD_SET(Native(socket), &failed);
    timeval now{0, 0};
    const int ready = select(0, nullptr, &writable, &failed, &now);
    if (ready == 0) {
        return ConnectProgress::Pending;
    }
    int problem = 0;
    int length = sizeof problem;
    if (ready == SOCKET_ERROR) {
        problem = WSAGetLastError();
    } else if (FD_ISSET(Native(socket), &failed)) {
        getsockopt(Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&problem),
                   &length);
        if (problem == 0) {
            problem = WSAECONNREFUSED;
        }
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
        const int result =
            ::send(Native(socket), reinterpret_cast<const char*>(bytes + sent), n - sent, 0);
        if (result > 0) {
            sent += result;
            continue;
        }
        const int problem = WSAGetLastError();
        if (result == SOCKET_ERROR && problem == WSAEWOULDBLOCK) {
            return true;
        }
        error = "write: " + SocketErrorText(problem);
        return false;
    }
    return true;
}

ReceiveResult ReceiveSome(SocketHandle socket, uint8_t* buffer, int32_t n, int32_t& received,
                          std::string& error) {
    received = 0;
    const int result = ::recv(Native(socket), reinterpret_cast<char*>(buffer), n, 0);
    if (result > 0) {
        received = result;
        return ReceiveResult::Ok;
    }
    if (result == 0) {
        return ReceiveResult::Closed;
    }
    const int problem = WSAGetLastError();
    if (problem == WSAEWOULDBLOCK) {
        return ReceiveResult::Ok;
    }
    error = "read: " + SocketErrorText(problem);
    return ReceiveResult::Failed;
}

void CloseSocket(SocketHandle socket) {
    if (socket != NoSocket) {
        closesocket(Native(socket));
    }
}

} // namespace vx30
