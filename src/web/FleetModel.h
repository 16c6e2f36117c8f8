#pragma once

#include "web/FleetRecords.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vx30::web {

// The fleet as the web page sees it, fed from the feeder's thread and read
// by the web server's. Each record is an immutable snapshot: the feeder
// hands over a whole controller once a poll cycle, the model swaps a
// pointer under a short lock and rings the server; no call waits for a
// client, a socket or a disk.
class FleetModel {
public:
    explicit FleetModel(FleetTables tables);
    FleetModel(const FleetModel&) = delete;
    FleetModel& operator=(const FleetModel&) = delete;

    const FleetTables& Tables() const { return tables_; }

    // Feeder side, from any one thread.
    void SetController(ControllerState state);
    void RemoveController(const std::string& name);
    void SetGateway(GatewayState gateway);
    // An event of a controller, in the order they happened. The model keeps
    // the newest KeptEventsPerController of each for the page and the API.
    void AddEvent(const std::string& controller, FleetEvent event);

    // Server side.
    using ControllerPtr = std::shared_ptr<const ControllerState>;
    using EventPtr = std::shared_ptr<const FleetEvent>;

    struct Snapshot {
        std::map<std::string, ControllerPtr> Controllers;
        std::map<std::string, GatewayState> Gateways;
    };
    Snapshot Current() const;
    ControllerPtr Controller(const std::string& name) const;
    std::vector<EventPtr> Events(const std::string& controller, int64_t sinceMs) const;

    // What changed since the last call: the controllers whose record was
    // replaced or removed (each once, with its newest record, null when
    // removed), the gateways, and the events in order. Overflowed is true
    // when more events came between two calls than the model holds for the
    // server (PendingEventLimit): the oldest were dropped from this hand-over
    // (they stay in Events()).
    struct Changes {
        std::vector<std::pair<std::string, ControllerPtr>> Controllers;
        std::vector<GatewayState> Gateways;
        std::vector<std::pair<std::string, EventPtr>> Events;
        bool Overflowed = false;
    };
    Changes TakeChanges();

    // Called after every change, on the feeder's thread, outside the data
    // lock; the server posts a wake-up to its own thread there. Setting it
    // (to nothing, when the server stops) waits for a call in progress, so
    // a listener is never called after it was replaced.
    void SetListener(std::function<void()> listener);

    static constexpr size_t KeptEventsPerController = 2000;
    static constexpr size_t PendingEventLimit = 10000;

private:
    void Notify();

    const FleetTables tables_;
    mutable std::mutex mutex_;
    std::map<std::string, ControllerPtr> controllers_;
    std::map<std::string, GatewayState> gateways_;
    std::map<std::string, std::deque<EventPtr>> events_;
    std::map<std::string, bool> changedControllers_;
    std::map<std::string, bool> changedGateways_;
    std::deque<std::pair<std::string, EventPtr>> pendingEvents_;
    bool overflowed_ = false;
    std::mutex listenerMutex_; // held while the listener runs
    std::function<void()> listener_;
};

// The worst condition of a controller (its gateway offline counts as its
// link down): the fleet page's order, worst first.
Condition WorstCondition(const ControllerState& state, bool gatewayOnline);

// The controllers worst first, then by name.
std::vector<FleetModel::ControllerPtr> WorstFirst(const FleetModel::Snapshot& snapshot);

// Whether a controller's gateway is online; one without a gateway is.
bool GatewayOnline(const FleetModel::Snapshot& snapshot, const ControllerState& state);

} // namespace vx30::web
