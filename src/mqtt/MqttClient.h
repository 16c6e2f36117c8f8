#pragma once

#include "mqtt/BrokerAddress.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;
typedef struct mqtt5__property mosquitto_property;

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
    // The broker answered the QoS 1 message with this id that it will not
    // take it (an MQTT 5 reason code, such as a message larger than it
    // keeps); sending it again would be refused again.
    virtual void Refused(int /*messageId*/, const std::string& /*reason*/) {}
    // A message on a subscribed topic.
    virtual void MessageArrived(const std::string& /*topic*/, const std::string& /*payload*/) {}
};

enum class ClientState { Waiting, Connecting, Connected, Closed };

// What became of a publish.
struct Publication {
    // Handed to the connection; for QoS 1 the id its acknowledgement names.
    std::optional<int> MessageId;
    // Never sent, now or later: larger than the broker said it takes.
    bool TooLarge = false;
    explicit operator bool() const { return MessageId.has_value(); }
};

// One MQTT connection over libmosquitto, driven by its owner's loop: Tick
// does a little of everything without waiting (no thread of its own).
// Connection attempts go out at once and then with ReconnectDelayMs
// between them; a connection that ends soon after it was made does not
// start the delays over, so a broker that drops every connection at once
// is not asked every second.
//
// MQTT 5 first, for what it tells a client: the largest packet the broker
// takes (in its CONNACK: a larger message is never sent) and a reason code
// in each acknowledgement (a message the broker drops is not taken as
// delivered). A broker that knows only MQTT 3.1.1 is spoken to in that. Each attempt starts from a
// fresh libmosquitto handle, so nothing of a lost connection is sent again on its own: after a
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
    // refused (TooLarge: it never will be sent).
    Publication Publish(const std::string& topic, const std::string& payload, int qos, bool retain);

    // The largest packet the broker said it takes; 0 when it said nothing.
    uint32_t BrokerMaximumPacket() const { return maximumPacket_; }

    // Says goodbye to the broker (no will) after what is queued has gone
    // out, and makes no more attempts.
    void Close();

    const ClientSettings& Settings() const { return settings_; }

private:
    static void OnConnect(mosquitto* handle, void* self, int code, int flags,
                          const mosquitto_property* properties);
    static void OnDisconnect(mosquitto* handle, void* self, int code,
                             const mosquitto_property* properties);
    static void OnPublish(mosquitto* handle, void* self, int messageId, int reasonCode,
                          const mosquitto_property* properties);
    static void OnMessage(mosquitto* handle, void* self, const mosquitto_message* message);
    static void OnLog(mosquitto* handle, void* self, int level, const char* text);
    static void OnConnectingLog(mosquitto* handle, void* pending, int level, const char* text);

    // A connect under way on its thread; the thread owns Handle until Done,
    // and destroys it when the client gave it up (Abandoned) meanwhile.
    struct PendingConnect {
        std::mutex Mutex;
        mosquitto* Handle = nullptr;
        bool Done = false;
        bool Abandoned = false;
        int Result = 0;
        int Errno = 0;
        std::vector<std::string> ErrorLog; // libmosquitto's error lines
    };
    // The pending connect is done: true when it went out and the
    // connection's reading and writing may go on.
    bool ConnectBegun(int64_t nowMs);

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
    std::shared_ptr<PendingConnect> pending_;
    ClientState state_ = ClientState::Waiting;
    int64_t nextAttemptMs_ = 0;
    bool attemptDue_ = true; // the first attempt goes out at the first tick
    int64_t attemptStartMs_ = 0;
    int32_t failures_ = 0;
    int64_t connectedAtMs_ = 0;
    int protocol_;               // the MQTT version of the attempts
    uint32_t maximumPacket_ = 0; // of this connection; 0: none said
    std::set<int> unacknowledged_;
    // Gathered inside libmosquitto's callbacks, handed out by Tick.
    bool connackSeen_ = false;
    int connackCode_ = 0;
    bool connectionEnded_ = false;
    bool idsWrapped_ = false; // a publish got the id of an unacknowledged one
    std::vector<int> delivered_;
    std::vector<std::pair<int, int>> refused_; // message id, reason code
    std::deque<std::pair<std::string, std::string>> arrived_;
    std::vector<std::string> errorLog_; // libmosquitto's error lines of this attempt
};

} // namespace vx30::mqtt
