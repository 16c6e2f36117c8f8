#pragma once

#include "events/EventStore.h"
#include "gateway/GatewaySession.h"
#include "gateway/WebHistory.h"
#include "web/FleetModel.h"
#include "web/WebServer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx30::gateway {

// The gateway's web page: its sessions fed into the page's model from the
// tick loop, served by the web library's own thread.
//
// The server runs every connection on one thread of its own (Boost.Asio);
// the tick only replaces a controller's record in the model under a short
// lock, once a poll cycle or when the link changes, and never waits for a
// browser, a socket or a disk. The page's history (events, day files) is
// read on the server's thread.
class GatewayWeb {
public:
    struct Setup {
        web::WebServerOptions Server;
        web::PageTexts Texts;
        std::string GatewayId;
        std::string EventsFile;
        // Each controller's name and folder (which holds its Record folder),
        // in the order of the sessions.
        std::vector<std::pair<std::string, std::string>> Controllers;
    };

    explicit GatewayWeb(Setup setup);
    ~GatewayWeb();
    GatewayWeb(const GatewayWeb&) = delete;
    GatewayWeb& operator=(const GatewayWeb&) = delete;

    // Binds and starts serving; false with the reason for a person.
    bool Start(std::string& error);
    // The address a browser opens.
    std::string AddressText() const;
    void Stop();

    // After each link tick of session index: the page learns of a new
    // identity, a link going down and each poll cycle read in full. A link
    // that is down is shown again once a second (its reason, its counters).
    void SessionTicked(size_t index, const GatewaySession& session, const SessionNews& news,
                       int64_t tick);
    // The session has stopped (the gateway is stopping).
    void SessionStopped(size_t index, const GatewaySession& session, const std::string& reason);

    // The events the sessions recorded since the last call, into the page:
    // the history's own order and numbers, each once. The store's consumer
    // "web" keeps the place; it starts at the newest event on every start,
    // as the page reads what came before from the history itself.
    void BeginEvents(EventStore& store);
    void PumpEvents(EventStore& store);

    web::FleetModel& Model() { return model_; }

private:
    struct Shown {
        bool LinkUp = false;
        std::string Reason;
        std::optional<int64_t> LastCycleMs;
    };
    void Show(size_t index, const GatewaySession& session);

    Setup setup_;
    web::FleetModel model_;
    WebHistory history_;
    std::unique_ptr<web::WebServer> server_;
    std::vector<Shown> shown_;
    bool eventsBegun_ = false;
};

} // namespace vx30::gateway
