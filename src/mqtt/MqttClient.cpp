#include "mqtt/MqttClient.h"

#include "mqtt/ReconnectDelay.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace vx30::mqtt {

namespace {

// TCP, TLS and the broker's CONNACK together; a broker that takes longer
// is as good as gone.
constexpr int64_t ConnectTimeoutMs = 10000;
// Messages on the subscribed topics kept between two ticks; a flood of
// them must not fill the memory.
constexpr size_t MostArrivedKept = 64;
constexpr int SubscriptionQos = 1;
constexpr int WillQos = 1;
// A connection that lasted this long was a good one: the delays before the
// next attempts start over from the first. One lost sooner counts as one
// more failed attempt.
constexpr int64_t GoodConnectionMs = 30000;
// MQTT 5's reason codes from here on say "refused".
constexpr int FirstFailureReason = 0x80;
// MQTT message ids: 1..65535.
constexpr int MessageIdCount = 65535;

// An encrypted client key would make OpenSSL ask on the terminal for its
// pass phrase and wait there; a service has nobody to answer. No phrase:
// the key is refused with a reason instead.
int NoPassPhrase(char* /*buffer*/, int /*size*/, int /*rwflag*/, void* /*userdata*/) {
    return 0;
}

std::string WithoutFinalStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// "Error: host name verification failed." and "OpenSSL Error[0]:
// error:0A000086:SSL routines::certificate verify failed" as what a person
// needs of them: "host name verification failed", "certificate verify
// failed".
std::string ErrorLineText(const std::string& line) {
    std::string text = line;
    if (text.rfind("OpenSSL Error", 0) == 0) {
        const size_t colon = text.rfind(':');
        text = colon == std::string::npos ? text : text.substr(colon + 1);
    } else if (text.rfind("Error: ", 0) == 0) {
        text = text.substr(7);
    }
    return WithoutFinalStop(text);
}

} // namespace

Client::Client(ClientSettings settings, ClientListener& listener)
    : settings_(std::move(settings)), listener_(listener), protocol_(MQTT_PROTOCOL_V5) {}

Client::~Client() {
    DropHandle();
}

std::string Client::SettingsProblem() const {
    // A handle of its own, so that the check leaves nothing behind.
    Client probe(settings_, listener_);
    return probe.MakeHandle();
}

std::string Client::MakeHandle() {
    DropHandle();
    handle_ = mosquitto_new(settings_.ClientId.c_str(), true, this);
    if (handle_ == nullptr) {
        return std::string("cannot make an MQTT client: ") + std::strerror(errno);
    }
    mosquitto_int_option(handle_, MOSQ_OPT_PROTOCOL_VERSION, protocol_);
    mosquitto_connect_v5_callback_set(handle_, &Client::OnConnect);
    mosquitto_disconnect_v5_callback_set(handle_, &Client::OnDisconnect);
    mosquitto_publish_v5_callback_set(handle_, &Client::OnPublish);
    mosquitto_message_callback_set(handle_, &Client::OnMessage);
    mosquitto_log_callback_set(handle_, &Client::OnLog);
    // A value message must not wait for the acknowledgement of the one
    // before it.
    mosquitto_int_option(handle_, MOSQ_OPT_TCP_NODELAY, 1);
    if (!settings_.Username.empty()) {
        const int rc =
            mosquitto_username_pw_set(handle_, settings_.Username.c_str(),
                                      settings_.Password ? settings_.Password->c_str() : nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            return std::string("cannot use the user name: ") + mosquitto_strerror(rc);
        }
    }
    if (!settings_.WillTopic.empty()) {
        const int rc = mosquitto_will_set(handle_, settings_.WillTopic.c_str(),
                                          static_cast<int>(settings_.WillPayload.size()),
                                          settings_.WillPayload.data(), WillQos, true);
        if (rc != MOSQ_ERR_SUCCESS) {
            return std::string("cannot set the will: ") + mosquitto_strerror(rc);
        }
    }
    if (settings_.Broker.Tls) {
        const char* cert = settings_.CertFile.empty() ? nullptr : settings_.CertFile.c_str();
        const char* key = settings_.KeyFile.empty() ? nullptr : settings_.KeyFile.c_str();
        int rc =
            mosquitto_tls_set(handle_, settings_.CaFile.c_str(), nullptr, cert, key, &NoPassPhrase);
        if (rc == MOSQ_ERR_SUCCESS) {
            // SSL_VERIFY_PEER, the library's TLS versions and ciphers.
            rc = mosquitto_tls_opts_set(handle_, 1, nullptr, nullptr);
        }
        if (rc == MOSQ_ERR_SUCCESS) {
            rc = mosquitto_tls_insecure_set(handle_, false);
        }
        if (rc != MOSQ_ERR_SUCCESS) {
            return "cannot use the TLS files (the CA " + settings_.CaFile +
                   (cert != nullptr ? ", the certificate " + settings_.CertFile : std::string()) +
                   (key != nullptr ? ", the key " + settings_.KeyFile : std::string()) +
                   "): " + WithoutFinalStop(mosquitto_strerror(rc));
        }
    }
    return std::string();
}

void Client::DropHandle() {
    if (pending_) {
        // The connect thread still has it: it destroys it when done.
        std::lock_guard<std::mutex> lock(pending_->Mutex);
        if (!pending_->Done) {
            pending_->Abandoned = true;
            handle_ = nullptr;
        }
    }
    pending_.reset();
    if (handle_ != nullptr) {
        mosquitto_destroy(handle_);
        handle_ = nullptr;
    }
}

void Client::Attempt(int64_t nowMs) {
    errorLog_.clear();
    connackSeen_ = false;
    connectionEnded_ = false;
    idsWrapped_ = false;
    maximumPacket_ = 0;
    const std::string problem = MakeHandle();
    if (!problem.empty()) {
        Lost(nowMs, problem);
        return;
    }
    state_ = ClientState::Connecting;
    attemptStartMs_ = nowMs;
    // The broker's name is looked up, and the TCP connect begun, inside
    // mosquitto_connect_async, which waits for the lookup: a slow or
    // unreachable DNS server would hold up every controller's tick. So it
    // runs on a thread of its own, which has the handle to itself until it
    // is done; the loop looks in at each tick.
    auto pending = std::make_shared<PendingConnect>();
    pending->Handle = handle_;
    mosquitto_user_data_set(handle_, pending.get());
    mosquitto_log_callback_set(handle_, &Client::OnConnectingLog);
    pending_ = pending;
    std::thread([pending, host = settings_.Broker.Host, port = settings_.Broker.Port,
                 keepAlive = settings_.KeepAliveSeconds] {
        const int rc = mosquitto_connect_async(pending->Handle, host.c_str(), port, keepAlive);
        const int error = errno;
        std::lock_guard<std::mutex> lock(pending->Mutex);
        pending->Result = rc;
        pending->Errno = error;
        pending->Done = true;
        if (pending->Abandoned) {
            mosquitto_destroy(pending->Handle);
        }
    }).detach();
}

bool Client::ConnectBegun(int64_t nowMs) {
    std::unique_lock<std::mutex> lock(pending_->Mutex);
    if (!pending_->Done) {
        lock.unlock();
        if (nowMs - attemptStartMs_ >= ConnectTimeoutMs) {
            Lost(nowMs, "the broker's name " + settings_.Broker.Host + " was not found within " +
                            std::to_string(ConnectTimeoutMs / 1000) + " s");
        }
        return false;
    }
    // The thread is done with the handle: it is the loop's again.
    const std::shared_ptr<PendingConnect> pending = std::move(pending_);
    lock.unlock();
    mosquitto_user_data_set(handle_, this);
    mosquitto_log_callback_set(handle_, &Client::OnLog);
    errorLog_ = pending->ErrorLog;
    if (pending->Result != MOSQ_ERR_SUCCESS) {
        errno = pending->Errno;
        Lost(nowMs, ReasonText(pending->Result));
        return false;
    }
    return true;
}

void Client::Tick(int64_t nowMs) {
    if (state_ == ClientState::Closed) {
        return;
    }
    if (state_ == ClientState::Waiting) {
        if (!attemptDue_ && nowMs - nextAttemptMs_ < 0) {
            return;
        }
        attemptDue_ = false;
        Attempt(nowMs);
        if (state_ != ClientState::Connecting) {
            return;
        }
    }
    if (pending_ && !ConnectBegun(nowMs)) {
        return; // still looking up, or it failed (and Lost told)
    }
    if (idsWrapped_) {
        // Before reading: no acknowledgement of that id may be taken.
        Lost(nowMs, "a message waited for its acknowledgement while " +
                        std::to_string(MessageIdCount) +
                        " others were sent, and its id came round again");
        return;
    }
    const int rc = mosquitto_loop(handle_, 0, 1);
    const int loopErrno = errno;
    if (connackSeen_) {
        connackSeen_ = false;
        if (connackCode_ != 0) {
            const bool v5 = protocol_ == MQTT_PROTOCOL_V5;
            const std::string why = WithoutFinalStop(v5 ? mosquitto_reason_string(connackCode_)
                                                        : mosquitto_connack_string(connackCode_));
            if (v5 && (connackCode_ == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION ||
                       connackCode_ == CONNACK_REFUSED_PROTOCOL_VERSION)) {
                // A broker of MQTT 3.1.1 only: spoken to in that from now on.
                protocol_ = MQTT_PROTOCOL_V311;
            }
            Lost(nowMs, std::string("the broker refused the connection: ") + why);
            return;
        }
        state_ = ClientState::Connected;
        connectedAtMs_ = nowMs;
        for (const std::string& topic : settings_.Subscriptions) {
            mosquitto_subscribe(handle_, nullptr, topic.c_str(), SubscriptionQos);
        }
        listener_.Connected();
    }
    // What the broker acknowledged before any loss still counts.
    Dispatch();
    if (state_ == ClientState::Closed || state_ == ClientState::Waiting) {
        return; // the listener closed the client or it was lost meanwhile
    }
    if (rc != MOSQ_ERR_SUCCESS || connectionEnded_) {
        errno = loopErrno;
        Lost(nowMs, ReasonText(rc));
        return;
    }
    if (state_ == ClientState::Connecting && nowMs - attemptStartMs_ >= ConnectTimeoutMs) {
        Lost(nowMs,
             "no answer from the broker within " + std::to_string(ConnectTimeoutMs / 1000) + " s");
    }
}

void Client::Dispatch() {
    std::vector<int> delivered;
    delivered.swap(delivered_);
    for (int messageId : delivered) {
        listener_.Delivered(messageId);
    }
    std::vector<std::pair<int, int>> refused;
    refused.swap(refused_);
    for (const auto& [messageId, reason] : refused) {
        listener_.Refused(messageId, WithoutFinalStop(mosquitto_reason_string(reason)) + " (" +
                                         std::to_string(reason) + ")");
    }
    while (!arrived_.empty()) {
        const auto message = std::move(arrived_.front());
        arrived_.pop_front();
        listener_.MessageArrived(message.first, message.second);
    }
}

void Client::Lost(int64_t nowMs, const std::string& reason) {
    if (state_ == ClientState::Connected && nowMs - connectedAtMs_ >= GoodConnectionMs) {
        failures_ = 0;
    }
    DropHandle();
    unacknowledged_.clear();
    delivered_.clear();
    refused_.clear();
    arrived_.clear();
    state_ = ClientState::Waiting;
    ++failures_;
    const int64_t delay = ReconnectDelayMs(failures_);
    nextAttemptMs_ = nowMs + delay;
    listener_.Disconnected(reason, delay);
}

std::string Client::ReasonText(int code) const {
    std::string text;
    if (code == MOSQ_ERR_ERRNO) {
        text = std::strerror(errno);
    } else if (code == MOSQ_ERR_SUCCESS || code == MOSQ_ERR_CONN_LOST) {
        text = "the connection was lost";
    } else {
        text = WithoutFinalStop(mosquitto_strerror(code));
    }
    std::vector<std::string> details;
    for (const std::string& line : errorLog_) {
        const std::string detail = ErrorLineText(line);
        if (!detail.empty() && std::find(details.begin(), details.end(), detail) == details.end()) {
            details.push_back(detail);
        }
    }
    for (size_t i = 0; i < details.size(); ++i) {
        text += (i == 0 ? " (" : "; ") + details[i];
    }
    return details.empty() ? text : text + ")";
}

bool Client::OutputPending() const {
    return handle_ != nullptr && mosquitto_want_write(handle_);
}

Publication Client::Publish(const std::string& topic, const std::string& payload, int qos,
                            bool retain) {
    Publication publication;
    if (state_ != ClientState::Connected) {
        return publication;
    }
    int messageId = 0;
    const int rc = mosquitto_publish(handle_, &messageId, topic.c_str(),
                                     static_cast<int>(payload.size()), payload.data(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO) {
            connectionEnded_ = true; // the next tick tells
        }
        // Larger than the maximum packet of the broker's CONNACK: the
        // broker would end the connection over it, now and every time.
        publication.TooLarge = rc == MOSQ_ERR_OVERSIZE_PACKET;
        return publication;
    }
    if (qos > 0 && !unacknowledged_.insert(messageId).second) {
        // Message ids are 16 bits and wrap: this one is still that of a
        // message the broker has not acknowledged, and an acknowledgement
        // could no longer say which of the two it is for. The connection
        // ends here; whatever was unacknowledged is sent again after the
        // reconnect, so nothing is taken as delivered that was not.
        idsWrapped_ = true;
        connectionEnded_ = true;
        return publication;
    }
    publication.MessageId = messageId;
    return publication;
}

void Client::Close() {
    if (handle_ != nullptr && state_ == ClientState::Connected) {
        mosquitto_disconnect(handle_);
        // Non-blocking: the goodbye usually leaves at once; a few rounds
        // give a full socket buffer a chance.
        for (int i = 0; i < 10 && mosquitto_want_write(handle_); ++i) {
            mosquitto_loop(handle_, 10, 1);
        }
    }
    DropHandle();
    state_ = ClientState::Closed;
}

void Client::OnConnect(mosquitto* /*handle*/, void* self, int code, int /*flags*/,
                       const mosquitto_property* properties) {
    auto* client = static_cast<Client*>(self);
    client->connackSeen_ = true;
    client->connackCode_ = code;
    uint32_t maximum = 0;
    if (mosquitto_property_read_int32(properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, &maximum, false) !=
        nullptr) {
        client->maximumPacket_ = maximum;
    }
}

void Client::OnDisconnect(mosquitto* /*handle*/, void* self, int /*code*/,
                          const mosquitto_property* /*properties*/) {
    static_cast<Client*>(self)->connectionEnded_ = true;
}

void Client::OnPublish(mosquitto* /*handle*/, void* self, int messageId, int reasonCode,
                       const mosquitto_property* /*properties*/) {
    auto* client = static_cast<Client*>(self);
    if (client->idsWrapped_ || client->unacknowledged_.erase(messageId) == 0) {
        return;
    }
    // A QoS 0 message is "published" once written; only an acknowledged
    // QoS 1 message has an entry, and its reason code says whether the
    // broker took it.
    if (reasonCode >= FirstFailureReason) {
        client->refused_.emplace_back(messageId, reasonCode);
    } else {
        client->delivered_.push_back(messageId);
    }
}

void Client::OnMessage(mosquitto* /*handle*/, void* self, const mosquitto_message* message) {
    auto* client = static_cast<Client*>(self);
    if (client->arrived_.size() >= MostArrivedKept) {
        client->arrived_.pop_front();
    }
    const char* payload = static_cast<const char*>(message->payload);
    client->arrived_.emplace_back(
        message->topic, payload != nullptr
                            ? std::string(payload, static_cast<size_t>(message->payloadlen))
                            : std::string());
}

void Client::OnConnectingLog(mosquitto* /*handle*/, void* pending, int level, const char* text) {
    auto* connecting = static_cast<PendingConnect*>(pending);
    constexpr size_t MostErrorLines = 8;
    if (level == MOSQ_LOG_ERR && text != nullptr && connecting->ErrorLog.size() < MostErrorLines) {
        connecting->ErrorLog.emplace_back(text);
    }
}

void Client::OnLog(mosquitto* /*handle*/, void* self, int level, const char* text) {
    auto* client = static_cast<Client*>(self);
    constexpr size_t MostErrorLines = 8;
    if (level == MOSQ_LOG_ERR && text != nullptr && client->errorLog_.size() < MostErrorLines) {
        client->errorLog_.emplace_back(text);
    }
}

} // namespace vx30::mqtt
