#include "web/FleetModel.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace vx30::web {

FleetModel::FleetModel(FleetTables tables) : tables_(std::move(tables)) {}

void FleetModel::SetController(ControllerState state) {
    auto record = std::make_shared<const ControllerState>(std::move(state));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string& name = record->Name;
        changedControllers_[name] = true;
        controllers_[name] = std::move(record);
    }
    Notify();
}

void FleetModel::RemoveController(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (controllers_.erase(name) == 0) {
            return;
        }
        events_.erase(name);
        changedControllers_[name] = true;
    }
    Notify();
}

void FleetModel::SetGateway(GatewayState gateway) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string id = gateway.Id;
        auto found = gateways_.find(id);
        if (found != gateways_.end() && found->second.Online == gateway.Online) {
            return;
        }
        gateways_[id] = std::move(gateway);
        changedGateways_[id] = true;
    }
    Notify();
}

void FleetModel::AddEvent(const std::string& controller, FleetEvent event) {
    auto record = std::make_shared<const FleetEvent>(std::move(event));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& kept = events_[controller];
        kept.push_back(record);
        if (kept.size() > KeptEventsPerController) {
            kept.pop_front();
        }
        pendingEvents_.emplace_back(controller, std::move(record));
        if (pendingEvents_.size() > PendingEventLimit) {
            pendingEvents_.pop_front();
            overflowed_ = true;
        }
    }
    Notify();
}

FleetModel::Snapshot FleetModel::Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {controllers_, gateways_};
}

FleetModel::ControllerPtr FleetModel::Controller(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = controllers_.find(name);
    return found == controllers_.end() ? nullptr : found->second;
}

std::vector<FleetModel::EventPtr> FleetModel::Events(const std::string& controller,
                                                     int64_t sinceMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<EventPtr> out;
    auto found = events_.find(controller);
    if (found != events_.end()) {
        for (const EventPtr& event : found->second) {
            if (event->TimeMs >= sinceMs) {
                out.push_back(event);
            }
        }
    }
    return out;
}

FleetModel::Changes FleetModel::TakeChanges() {
    Changes changes;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [name, changed] : changedControllers_) {
        auto found = controllers_.find(name);
        changes.Controllers.emplace_back(name,
                                         found == controllers_.end() ? nullptr : found->second);
    }
    for (const auto& [id, changed] : changedGateways_) {
        changes.Gateways.push_back(gateways_[id]);
    }
    changes.Events.assign(pendingEvents_.begin(), pendingEvents_.end());
    changes.Overflowed = overflowed_;
    changedControllers_.clear();
    changedGateways_.clear();
    pendingEvents_.clear();
    overflowed_ = false;
    return changes;
}

void FleetModel::SetListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    listener_ = std::move(listener);
}

void FleetModel::Notify() {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    if (listener_) {
        listener_();
    }
}

Condition WorstCondition(const ControllerState& state, bool gatewayOnline) {
    if (!state.LinkUp || !gatewayOnline) {
        return Condition::LinkDown;
    }
    const bool red = std::any_of(state.Codes.begin(), state.Codes.end(),
                                 [](const TroubleCode& code) { return code.Red; });
    if (red) {
        return Condition::RedLamp;
    }
    const bool amber = std::any_of(state.Codes.begin(), state.Codes.end(),
                                   [](const TroubleCode& code) { return code.Amber; });
    return amber ? Condition::AmberLamp : Condition::Running;
}

bool GatewayOnline(const FleetModel::Snapshot& snapshot, const ControllerState& state) {
    if (state.Gateway.empty()) {
        return true;
    }
    auto found = snapshot.Gateways.find(state.Gateway);
    // A gateway not heard of yet is taken as online: its controllers' own
    // link state says the rest.
    return found == snapshot.Gateways.end() || found->second.Online;
}

std::vector<FleetModel::ControllerPtr> WorstFirst(const FleetModel::Snapshot& snapshot) {
    std::vector<std::pair<Condition, FleetModel::ControllerPtr>> ranked;
    for (const auto& [name, state] : snapshot.Controllers) {
        ranked.emplace_back(WorstCondition(*state, GatewayOnline(snapshot, *state)), state);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second->Name) < std::tie(b.first, b.second->Name);
    });
    std::vector<FleetModel::ControllerPtr> out;
    for (auto& entry : ranked) {
        out.push_back(std::move(entry.second));
    }
    return out;
}

} // namespace vx30::web
