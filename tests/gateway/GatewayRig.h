#pragma once

// What the gateway's end-to-end tests run: simulators on pseudo-terminals
// (reached through links of the test's folder, so that a new simulator can
// take a dead one's place), the gateway as a child process, and JSON
// helpers for what the subscriber saw.

#include "BrokerProcess.h"
#include "TestSubscriber.h"
#include "ctl/CtlProcess.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vx30::gateway::test {

using Json = nlohmann::json;

// The bar code of controller number i: all differ, as in the field.
inline std::string BarCodeOf(size_t i) {
    return "GW" + std::to_string(3024060010 + i);
}

class SimulatorSet {
public:
    explicit SimulatorSet(const support::TempFolder& folder) : folder_(folder) {}

    // A simulator answering as controller i at LinkPath(i), holding its
    // five trouble codes, switched through ControlPath(i).
    void Start(size_t i) { Start(i, BarCodeOf(i)); }
    // The same with a bar code of the test's choosing (shared, odd).
    void Start(size_t i, const std::string& barCode) {
        if (sims_.size() <= i) {
            sims_.resize(i + 1);
        }
        sims_[i] = std::make_unique<support::SimProcess>(
            std::vector<std::string>{"--link", LinkPath(i), "--barcode", barCode, "--no-pacing",
                                     "--control", ControlPath(i)});
        sims_[i]->Device(); // printed once the link is there
    }

    // One line down simulator i's control FIFO ("add 111 1").
    bool Control(size_t i, const std::string& line) const {
        const int fd = ::open(ControlPath(i).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const std::string text = line + "\n";
        const bool written =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return written;
    }

    void Kill(size_t i) { sims_[i]->Kill(); }

    std::string LinkPath(size_t i) const { return folder_.File("controller" + std::to_string(i)); }
    std::string ControlPath(size_t i) const { return folder_.File("control" + std::to_string(i)); }

private:
    const support::TempFolder& folder_;
    std::vector<std::unique_ptr<support::SimProcess>> sims_;
};

inline std::vector<std::string> GatewayArguments(const BrokerProcess& broker,
                                                 const std::vector<std::string>& names,
                                                 const SimulatorSet& sims,
                                                 const support::TempFolder& folder) {
    std::vector<std::string> arguments = {"gateway", "--mqtt",       broker.Url(), "--gateway-id",
                                          "test-gw", "--record-dir", folder.Path()};
    for (size_t i = 0; i < names.size(); ++i) {
        arguments.push_back("--port");
        arguments.push_back(names[i] + "=" + sims.LinkPath(i));
    }
    return arguments;
}

// The JSON of every message on a topic.
inline std::vector<Json> JsonOn(const TestSubscriber& subscriber, const std::string& topic) {
    std::vector<Json> documents;
    for (const Received& message : subscriber.On(topic)) {
        documents.push_back(Json::parse(message.Payload, nullptr, false));
    }
    return documents;
}

// Every event the subscriber saw on an events topic (a controller's or the
// gateway's), in the order they came, with the topic's name part.
struct SeenEvent {
    std::string Name; // gen-a, .. or "gateway"
    Json Event;
};

inline std::vector<SeenEvent> EventsSeen(const TestSubscriber& subscriber) {
    std::vector<SeenEvent> events;
    for (const Received& message : subscriber.Messages()) {
        const std::string& topic = message.Topic;
        const std::string suffix = "/events";
        if (topic.rfind("vx30/", 0) != 0 || topic.size() < suffix.size() ||
            topic.compare(topic.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const bool gateway = topic.rfind("vx30/gateway/", 0) == 0;
        events.push_back({gateway ? "gateway" : topic.substr(5, topic.find('/', 5) - 5),
                          Json::parse(message.Payload, nullptr, false)});
    }
    return events;
}

// The kinds of one name's events, in order.
inline std::vector<std::string> KindsOf(const std::vector<SeenEvent>& events,
                                        const std::string& name) {
    std::vector<std::string> kinds;
    for (const SeenEvent& seen : events) {
        if (seen.Name == name) {
            kinds.push_back(seen.Event.value("kind", "?"));
        }
    }
    return kinds;
}

inline std::vector<int64_t> IdsOf(const std::vector<SeenEvent>& events) {
    std::vector<int64_t> ids;
    for (const SeenEvent& seen : events) {
        ids.push_back(seen.Event.value("id", int64_t{-1}));
    }
    return ids;
}

// "id name kind" a line, for a failure's message.
inline std::string EventsText(const std::vector<SeenEvent>& events) {
    std::string text;
    for (const SeenEvent& seen : events) {
        text += std::to_string(seen.Event.value("id", int64_t{-1})) + " " + seen.Name + " " +
                seen.Event.value("kind", "?") + "\n";
    }
    return text;
}

// first, first + 1, .. count of them.
inline std::vector<int64_t> IdsFrom(int64_t first, size_t count) {
    std::vector<int64_t> ids;
    for (size_t k = 0; k < count; ++k) {
        ids.push_back(first + static_cast<int64_t>(k));
    }
    return ids;
}

inline size_t CountWithPrefix(const TestSubscriber& subscriber, const std::string& prefix,
                              bool retainedOnly) {
    size_t count = 0;
    for (const Received& message : subscriber.Messages()) {
        if (message.Topic.rfind(prefix, 0) == 0 && (!retainedOnly || message.Retained)) {
            ++count;
        }
    }
    return count;
}

} // namespace vx30::gateway::test
