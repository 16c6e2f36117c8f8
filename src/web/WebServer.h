#pragma once

#include "web/BasicAuth.h"
#include "web/FleetModel.h"
#include "web/HistorySource.h"
#include "web/PageTexts.h"
#include "web/StreamHub.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vx30::web {

struct WebServerOptions {
    std::string Address = "127.0.0.1"; // loopback unless told otherwise
    uint16_t Port = 8080;              // 0: any free port (see WebServer::Port)
    // TLS with both; HTTP Basic needs TLS.
    std::string CertificateFile;
    std::string KeyFile;
    std::optional<BasicCredentials> Credentials;
    std::string Version = "unknown";

    size_t MaxConnections = 256; // past it a clear 503
    size_t MaxHeaderBytes = 8192;
    size_t MaxBodyBytes = 4096;
    size_t StreamQueueBytes = size_t{1} << 20; // a stream further behind is dropped
    std::chrono::milliseconds Heartbeat{15000};
    std::chrono::milliseconds RequestTimeout{30000}; // to send a whole request header
    std::chrono::milliseconds WriteTimeout{30000};   // for one write to go out
    ReplayLimits Replay;
};

// The page's HTTP server: one thread of its own running every connection
// asynchronously (Boost.Asio and Beast), so a hundred event streams cost no
// more threads and the feeder's loop never waits for it. The feeder only
// writes into the FleetModel; the server takes the changes when the model
// rings.
class WebServer {
public:
    WebServer(FleetModel& model, PageTexts texts, HistorySource* history, WebServerOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Loads the TLS files, binds and starts the thread. False with the
    // reason for a person ("127.0.0.1:8080: Address already in use").
    bool Start(std::string& error);
    // Closes every connection and ends the thread; also done when destroyed.
    void Stop();

    // Closes every event stream; browsers come back with Last-Event-ID and
    // get what they missed. For a feeder that starts over, and for tests.
    void DropStreams();

    // The bound port (the chosen one when Port was 0).
    uint16_t Port() const;

    // Streams open now and connections open now, for tests and the
    // benchmark (read from any thread).
    size_t OpenStreams() const;
    size_t OpenConnections() const;

    struct Impl; // the server thread's state, in WebServer.cpp

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace vx30::web
