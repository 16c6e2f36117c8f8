#include "WebClient.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vx30::webtest {

namespace {

HttpAnswer Parse(const std::string& raw) {
    HttpAnswer answer;
    answer.Raw = raw;
    const size_t end = raw.find("\r\n\r\n");
    if (raw.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos) {
        return answer;
    }
    answer.Status = std::atoi(raw.c_str() + 9);
    size_t line = raw.find("\r\n") + 2;
    while (line < end) {
        const size_t next = raw.find("\r\n", line);
        const std::string header = raw.substr(line, next - line);
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            answer.Headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
        }
        line = next + 2;
    }
    answer.Body = raw.substr(end + 4);
    return answer;
}

std::string Compose(const std::string& method, const std::string& target,
                    const std::string& headers) {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
           headers + "\r\n";
}

} // namespace

RawConnection::RawConnection(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RawConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

bool RawConnection::ReadUntil(const std::string& wanted, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (received_.find(wanted) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (closed_ || fd_ < 0 || left.count() <= 0) {
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
        } else {
            received_.append(buffer, static_cast<size_t>(n));
        }
    }
    return true;
}

bool RawConnection::ReadUntilClosed(std::chrono::milliseconds timeout) {
    ReadUntil(std::string(1, '\0') + "never sent", timeout);
    return closed_;
}

void RawConnection::SetReceiveBuffer(int bytes) {
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

HttpAnswer Exchange(uint16_t port, const std::string& request, std::chrono::milliseconds timeout) {
    RawConnection connection(port);
    if (!connection.Connected() || !connection.Send(request)) {
        return {};
    }
    connection.ReadUntilClosed(timeout);
    return Parse(connection.Received());
}

HttpAnswer Request(uint16_t port, const std::string& method, const std::string& target,
                   const std::string& headers) {
    return Exchange(port, Compose(method, target, headers));
}

HttpAnswer TlsRequest(uint16_t port, const std::string& method, const std::string& target,
                      const std::string& headers) {
    namespace net = boost::asio;
    namespace ssl = boost::asio::ssl;
    net::io_context io;
    ssl::context context(ssl::context::tls_client);
    context.set_verify_mode(ssl::verify_none);
    boost::beast::ssl_stream<boost::beast::tcp_stream> stream(io, context);
    boost::beast::error_code ec;
    boost::beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(5));
    boost::beast::get_lowest_layer(stream).connect(
        net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
    if (ec) {
        return {};
    }
    stream.handshake(ssl::stream_base::client, ec);
    if (ec) {
        return {};
    }
    net::write(stream, net::buffer(Compose(method, target, headers)), ec);
    std::string raw;
    char buffer[65536];
    for (;;) {
        const size_t n = stream.read_some(net::buffer(buffer), ec);
        raw.append(buffer, n);
        if (ec) {
            break;
        }
    }
    return Parse(raw);
}

} // namespace vx30::webtest
