#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace vx30::webtest {

// A plain HTTP/1.1 exchange over a real loopback socket: the request as
// written (with "Connection: close" added unless given), the whole answer.
struct HttpAnswer {
    int Status = 0;                             // 0: no answer (connection refused or closed early)
    std::map<std::string, std::string> Headers; // names in lower case
    std::string Body;
    std::string Raw;
};

HttpAnswer Exchange(uint16_t port, const std::string& request,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));

// GET (or another method) of a target with extra header lines ("Name: value\r\n").
HttpAnswer Request(uint16_t port, const std::string& method, const std::string& target,
                   const std::string& headers = "");

// The same over TLS, trusting any certificate (the tests make their own).
HttpAnswer TlsRequest(uint16_t port, const std::string& method, const std::string& target,
                      const std::string& headers = "");

// An open connection read bit by bit: an event stream, or a request left
// unfinished.
class RawConnection {
public:
    explicit RawConnection(uint16_t port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    bool Send(const std::string& bytes);
    // Reads until the text received so far holds `wanted` or the time is
    // up; true when it does. Received() has everything read.
    bool ReadUntil(const std::string& wanted, std::chrono::milliseconds timeout);
    // Waits for the peer to close; true when it did within the time.
    bool ReadUntilClosed(std::chrono::milliseconds timeout);
    const std::string& Received() const { return received_; }
    // Drops what was read so far (a long stream would otherwise pile up).
    void Forget() { received_.clear(); }
    // Stops reading from the socket's buffer: the kernel's windows fill up.
    void SetReceiveBuffer(int bytes);

private:
    int fd_ = -1;
    std::string received_;
    bool closed_ = false;
};

} // namespace vx30::webtest
