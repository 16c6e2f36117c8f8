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

#include <memory>
#include <string>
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

    // A simulator answering as controller i at LinkPath(i).
    void Start(size_t i) {
        if (sims_.size() <= i) {
            sims_.resize(i + 1);
        }
        sims_[i] = std::make_unique<support::SimProcess>(std::vector<std::string>{
            "--link", LinkPath(i), "--barcode", BarCodeOf(i), "--no-pacing"});
        sims_[i]->Device(); // printed once the link is there
    }

    void Kill(size_t i) { sims_[i]->Kill(); }

    std::string LinkPath(size_t i) const { return folder_.File("controller" + std::to_string(i)); }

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
