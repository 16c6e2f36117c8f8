#pragma once

#include "platform/PortAddress.h"

#include <string>

namespace vx30::sim {

// The listening socket of --listen: non-blocking, one client taken at a
// time by the serving loop.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    bool Open(const PortAddress& address, std::string& error);
    int Descriptor() const { return listening_; }
    // "tcp://127.0.0.1:4001" with the port the system gave.
    const std::string& Address() const { return bound_; }

    // Takes a waiting client: its non-blocking descriptor, -1 when none.
    int Accept(std::string& peer);

private:
    int listening_ = -1;
    std::string bound_;
};

} // namespace vx30::sim
