#pragma once

#include "gateway/DayFileWriter.h"
#include "gateway/EventPublisher.h"
#include "gateway/GatewayOptions.h"
#include "gateway/GatewaySession.h"
#include "gateway/GatewayTrace.h"
#include "gateway/StoreEventFeed.h"
#include "mqtt/MqttClient.h"
#include "tool/CommandContext.h"
#include "tool/JsonText.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace vx30::gateway {

// How the day files are saved; the gateway's way is the default, the
// others are there to measure it against (scripts/bench-gateway).
struct GatewaySaving {
    bool OnWriterThread = true; // false: on the tick thread, as `log` does
    bool Spread = true;         // each session at its own second of the ten minutes
    int32_t FirstOffset = 0;    // the first session's second of the ten minutes
};

// Every controller of the gateway on one 10 ms loop, and one MQTT
// connection for all of them: each link ticks in turn, a poll cycle read
// in full is published at once, the record ticks are spread over the
// 500 ms, and day files are written by one writer thread.
//
// One connection rather than one per controller: a single TCP (and TLS)
// session to keep up, one will (vx30/gateway/<id>/status) that Home
// Assistant lists beside each controller's own status, and one ordered
// stream for the events of all controllers.
class Gateway final : private mqtt::ClientListener {
public:
    Gateway(GatewayOptions options, GatewaySaving saving, const tool::CommandContext& context,
            const std::string& tracePath);
    ~Gateway() override;
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // Runs until SIGINT, SIGTERM or SIGHUP; then saves every day file,
    // publishes "offline" and says goodbye to the broker. The exit status.
    int Run();

private:
    // What the broker was last told of a controller, to tell it again on
    // every connect.
    struct Published {
        bool Online = false;
        std::string Identity;        // JSON; empty before the first identity read
        std::string Adtc;            // JSON; empty before the first cycle
        tool::JsonDocument AdtcRows; // what Adtc was made of, to see a change cheaply
        std::string DiscoveredBarCode;
        std::string Firmware;
        int64_t ValuesSent = 0;
    };

    // ClientListener
    void Connected() override;
    void Disconnected(const std::string& reason, int64_t retryInMs) override;
    void Delivered(int messageId) override;
    void MessageArrived(const std::string& topic, const std::string& payload) override;

    void Note(const std::string& line) const;
    int64_t NowMs() const;
    void Tick(int64_t tick);
    void HandleNews(size_t index, const SessionNews& news, int64_t readAtMicroseconds);
    void CycleRead(size_t index, int64_t readAtMicroseconds);
    void PublishStatus(size_t index);
    void PublishDiscovery(size_t index);
    void SendWantedDiscovery();
    void PublishRetained(const std::string& topic, const std::string& payload);
    void OpenEventStore();
    void RecordGatewayEvent(EventKind kind, const std::string& note);
    void PumpEvents();
    void WatchEventStore();
    void TakeWrittenSaves();
    void Shutdown();

    GatewayOptions options_;
    GatewaySaving saving_;
    const tool::CommandContext& context_;
    std::chrono::steady_clock::time_point start_;
    SystemClock clock_;
    GatewayTrace trace_;
    std::unique_ptr<DayFileWriter> writer_;
    std::vector<std::unique_ptr<DayFileWriter::Files>> files_;
    std::vector<std::unique_ptr<GatewaySession>> sessions_;
    std::vector<Published> published_;
    std::vector<std::chrono::steady_clock::time_point> lastTick_;
    std::vector<pollfd> polled_; // every session's port, one poll() a tick
    std::string statusTopic_;
    // The sessions record into the store; the events topics are published
    // from its outbox.
    EventStore store_;
    StoreEventFeed feed_;
    EventPublisher events_;
    bool eventsDue_ = false; // something new may be in the outbox
    std::string feedProblem_;
    size_t storePending_ = 0;
    uint64_t storeDropped_ = 0;
    mqtt::Client client_;
    bool connectedBefore_ = false;
    bool discoveryWanted_ = false; // Home Assistant asked for it again
    std::optional<int64_t> lastDiscoveryMs_;
};

} // namespace vx30::gateway
