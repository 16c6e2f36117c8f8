#pragma once

#include "mqtt/BrokerAddress.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace vx30::mqtt {

struct ClientSettings {
    BrokerAddress Broker;
    // TLS (Broker.Tls): the certificate authority that signed the broker's
    // certificate, and a client certificate and key when the broker asks
    // for one. The broker's name is always checked against its certificate.
    std::string CaFile;
    std::string CertFile;
    std::string KeyFile;
    std::string Username; // empty: none
    std::optional<std::string> Password;
    std::string ClientId;
    int KeepAliveSeconds = 30;
    // Published by the broker, retained, when the connection ends without a
    // goodbye (the process killed, the network gone). Empty topic: none.
    std::string WillTopic;
    std::string WillPayload;
    // Subscribed to (QoS 1) on every connect; the only topics whose
    // messages reach the listener.
    std::vector<std::string> Subscriptions;
};

// What the client tells its owner. Called from Tick only, never from
// inside libmosquitto, so the owner may publish from any of them.
class ClientListener {
public:
    virtual ~ClientListener() = default;
    // The broker accepted the connection (and the subscriptions are sent).
    virtual void Connected() {}
    // A connection attempt failed or the connection was lost; the next
    // attempt comes after retryInMs.
    virtual void Disconnected(const std::string& /*reason*/, int64_t /*retryInMs*/) {}
    // The broker acknowledged the QoS 1 message with this id.
    virtual void Delivered(int /*messageId*/) {}
    // A message on a subscribed topic.
    virtual void MessageArrived(const std::string& /*topic*/, const std::string& /*payload*/) {}
};

enum class ClientState { Waiting, Connecting, Connected, Closed };

// One MQTT connection over libmosquitto, driven by its owner's loop: Tick
// does a little of everything without waiting (no thread of its own).
// Connection attempts go out at once and then with ReconnectDelayMs
// between them. Each attempt starts from a fresh libmosquitto handle, so
// nothing of a lost connection is sent again on its own: after a
// reconnect the owner publishes what is still worth publishing.
class Client {
public:
    Client(ClientSettings settings, ClientListener& listener);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // What the settings lack before the first attempt (a TLS file that
    // cannot be read, a key without a certificate); empty when nothing.
    std::string SettingsProblem() const;

    // Every loop period: an attempt when one is due, otherwise the
    // connection's reading, writing and keep-alive.
    void Tick(int64_t nowMs);

    ClientState State() const { return state_; }
    bool IsConnected() const { return state_ == ClientState::Connected; }
    // Bytes wait for the socket: a publish now would queue behind them.
    bool OutputPending() const;
    // QoS 1 messages sent and not yet acknowledged.
    size_t Unacknowledged() const { return unacknowledged_.size(); }

    // While connected: hands the message to the connection. The message id
    // (QoS 1 acknowledgements name it), or nothing when not connected or
    // refused.
    std::optional<int> Publish(const std::string& topic, const std::string& payload, int qos,
                               bool retain);

    // Says goodbye to the broker (no will) after what is queued has gone
    // out, and makes no more attempts.
    void Close();

    const ClientSettings& Settings() const { return settings_; }

private:
    static void OnConnect(mosquitto* handle, void* self, int code);
    static void OnDisconnect(mosquitto* handle, void* self, int code);
    static void OnPublish(mosquitto* handle, void* self, int messageId);
    static void OnMessage(mosquitto* handle, void* self, const mosquitto_message* message);
    static void OnLog(mosquitto* handle, void* self, int level, const char* text);

    // A handle with every setting; empty when made, otherwise why not.
    std::string MakeHandle();
    void DropHandle();
    void Attempt(int64_t nowMs);
    void Lost(int64_t nowMs, const std::string& reason);
    std::string ReasonText(int code) const;
    void Dispatch();

    ClientSettings settings_;
    ClientListener& listener_;
    mosquitto* handle_ = nullptr;
    ClientState state_ = ClientState::Waiting;
    int64_t nextAttemptMs_ = 0;
    bool attemptDue_ = true; // the first attempt goes out at the first tick
    int64_t attemptStartMs_ = 0;
    int32_t failures_ = 0;
    std::set<int> unacknowledged_;
    // Gathered inside libmosquitto's callbacks, handed out by Tick.
    bool connackSeen_ = false;
    int connackCode_ = 0;
    bool connectionEnded_ = false;
    bool idsWrapped_ = false; // a publish got the id of an unacknowledged one
    std::vector<int> delivered_;
    std::deque<std::pair<std::string, std::string>> arrived_;
    std::vector<std::string> errorLog_; // libmosquitto's error lines of this attempt
};

} // namespace vx30::mqtt
