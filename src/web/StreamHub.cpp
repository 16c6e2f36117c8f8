#include "web/StreamHub.h"

#include "web/FleetJson.h"

#include <nlohmann/json.hpp>

namespace vx30::web {

namespace {

constexpr size_t StartEvents = 2000;

} // namespace

bool Matches(const StreamMessage& message, const StreamFilter& filter) {
    if (filter.Fleet) {
        return message.ForFleet;
    }
    return message.ForAllControllers || message.Controller == filter.Controller;
}

std::string FrameMessage(uint64_t id, const std::string& kind, const std::string& data) {
    std::string text = "id: " + std::to_string(id) + "\nevent: " + kind + "\ndata: ";
    text += data;
    text += "\n\n";
    return text;
}

StreamHub::StreamHub(WebSite& site, ReplayLimits limits) : site_(site), limits_(limits) {}

StreamMessage StreamHub::Make(const std::string& kind, const std::string& data) {
    StreamMessage message;
    message.Id = nextId_++;
    message.Text = std::make_shared<const std::string>(FrameMessage(message.Id, kind, data));
    return message;
}

void StreamHub::Keep(const StreamMessage& message) {
    kept_.push_back(message);
    keptBytes_ += message.Text->size();
    while (!kept_.empty() && (kept_.size() > limits_.Messages || keptBytes_ > limits_.Bytes)) {
        keptBytes_ -= kept_.front().Text->size();
        kept_.pop_front();
    }
}

StreamHub::Pulled StreamHub::Pull(int64_t nowMs) {
    Pulled pulled;
    FleetModel::Changes changes = site_.Model().TakeChanges();
    pulled.Overflowed = changes.Overflowed;
    if (changes.Overflowed) {
        // No Last-Event-ID can be served from here on: not even the newest
        // one, since the lost events would fall between it and the next.
        kept_.clear();
        keptBytes_ = 0;
        ++nextId_;
        return pulled;
    }
    if (changes.Controllers.empty() && changes.Gateways.empty() && changes.Events.empty()) {
        return pulled;
    }
    const FleetModel::Snapshot snapshot = site_.Model().Current();
    auto add = [&](StreamMessage message) {
        Keep(message);
        pulled.Messages.push_back(std::move(message));
    };
    auto controllerMessages = [&](const FleetModel::ControllerPtr& state) {
        const bool online = GatewayOnline(snapshot, *state);
        StreamMessage card = Make("card", CardJson(*state, online, nowMs));
        card.ForFleet = true;
        add(std::move(card));
        StreamMessage full = Make("controller", ControllerJson(*state, online, nowMs));
        full.Controller = state->Name;
        add(std::move(full));
    };
    for (const GatewayState& gateway : changes.Gateways) {
        StreamMessage message = Make("gateway", GatewayJson(gateway));
        message.ForFleet = true;
        message.ForAllControllers = true;
        add(std::move(message));
        // Its controllers' condition follows the gateway's.
        for (const auto& [name, state] : snapshot.Controllers) {
            if (state->Gateway == gateway.Id) {
                controllerMessages(state);
            }
        }
    }
    for (const auto& [name, state] : changes.Controllers) {
        if (state) {
            controllerMessages(state);
        } else {
            StreamMessage message = Make(
                "removed", nlohmann::json({{"name", name}})
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            message.ForFleet = true;
            message.Controller = name;
            add(std::move(message));
        }
    }
    for (const auto& [controller, event] : changes.Events) {
        StreamMessage message = Make("event", EventJson(controller, *event));
        message.Controller = controller;
        add(std::move(message));
    }
    return pulled;
}

std::vector<StreamText> StreamHub::Fresh(const StreamFilter& filter, bool resync, int64_t nowMs) {
    std::vector<StreamText> out;
    const uint64_t id = LastId();
    auto frame = [&](const std::string& kind, const std::string& data) {
        out.push_back(std::make_shared<const std::string>(FrameMessage(id, kind, data)));
    };
    if (resync) {
        frame("resync", "{}");
    }
    const FleetModel::Snapshot snapshot = site_.Model().Current();
    if (filter.Fleet) {
        frame("fleet", FleetJson(snapshot, nowMs));
        return out;
    }
    auto found = snapshot.Controllers.find(filter.Controller);
    if (found == snapshot.Controllers.end()) {
        frame("missing", nlohmann::json({{"name", filter.Controller}})
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } else {
        frame("controller",
              ControllerJson(*found->second, GatewayOnline(snapshot, *found->second), nowMs));
    }
    for (const auto& [gatewayId, gateway] : snapshot.Gateways) {
        frame("gateway", GatewayJson(gateway));
    }
    frame("events", EventListJson(filter.Controller,
                                  site_.RecentEvents(filter.Controller, nowMs - PageEventDaysMs,
                                                     StartEvents)));
    return out;
}

std::vector<StreamText> StreamHub::Start(const StreamFilter& filter,
                                         std::optional<uint64_t> lastEventId, int64_t nowMs) {
    if (lastEventId && *lastEventId <= LastId() && *lastEventId + 1 >= FirstKeptId()) {
        std::vector<StreamText> out;
        for (const StreamMessage& message : kept_) {
            if (message.Id > *lastEventId && Matches(message, filter)) {
                out.push_back(message.Text);
            }
        }
        return out;
    }
    return Fresh(filter, lastEventId.has_value(), nowMs);
}

} // namespace vx30::web
