#include "mqtt/MqttClient.h"

#include "mqtt/ReconnectDelay.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    : settings_(std::move(settings)), listener_(listener) {}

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
    mosquitto_connect_callback_set(handle_, &Client::OnConnect);
    mosquitto_disconnect_callback_set(handle_, &Client::OnDisconnect);
    mosquitto_publish_callback_set(handle_, &Client::OnPublish);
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
    const std::string problem = MakeHandle();
    if (!problem.empty()) {
        Lost(nowMs, problem);
        return;
    }
    state_ = ClientState::Connecting;
    attemptStartMs_ = nowMs;
    const int rc = mosquitto_connect_async(handle_, settings_.Broker.Host.c_str(),
                                           settings_.Broker.Port, settings_.KeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        Lost(nowMs, ReasonText(rc));
    }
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
            Lost(nowMs, std::string("the broker refused the connection: ") +
                            WithoutFinalStop(mosquitto_connack_string(connackCode_)));
            return;
        }
        state_ = ClientState::Connected;
        failures_ = 0;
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
    while (!arrived_.empty()) {
        const auto message = std::move(arrived_.front());
        arrived_.pop_front();
        listener_.MessageArrived(message.first, message.second);
    }
}

void Client::Lost(int64_t nowMs, const std::string& reason) {
    DropHandle();
    unacknowledged_.clear();
    delivered_.clear();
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

std::optional<int> Client::Publish(const std::string& topic, const std::string& payload, int qos,
                                   bool retain) {
    if (state_ != ClientState::Connected) {
        return std::nullopt;
    }
    int messageId = 0;
    const int rc = mosquitto_publish(handle_, &messageId, topic.c_str(),
                                     static_cast<int>(payload.size()), payload.data(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO) {
            connectionEnded_ = true; // the next tick tells
        }
        return std::nullopt;
    }
    if (qos > 0 && !unacknowledged_.insert(messageId).second) {
        // Message ids are 16 bits and wrap: this one is still that of a
        // message the broker has not acknowledged, and an acknowledgement
        // could no longer say which of the two it is for. The connection
        // ends here; whatever was unacknowledged is sent again after the
        // reconnect, so nothing is taken as delivered that was not.
        idsWrapped_ = true;
        connectionEnded_ = true;
        return std::nullopt;
    }
    return messageId;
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

void Client::OnConnect(mosquitto* /*handle*/, void* self, int code) {
    auto* client = static_cast<Client*>(self);
    client->connackSeen_ = true;
    client->connackCode_ = code;
}

void Client::OnDisconnect(mosquitto* /*handle*/, void* self, int /*code*/) {
    static_cast<Client*>(self)->connectionEnded_ = true;
}

void Client::OnPublish(mosquitto* /*handle*/, void* self, int messageId) {
    auto* client = static_cast<Client*>(self);
    if (!client->idsWrapped_ && client->unacknowledged_.erase(messageId) != 0) {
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

void Client::OnLog(mosquitto* /*handle*/, void* self, int level, const char* text) {
    auto* client = static_cast<Client*>(self);
    constexpr size_t MostErrorLines = 8;
    if (level == MOSQ_LOG_ERR && text != nullptr && client->errorLog_.size() < MostErrorLines) {
        client->errorLog_.emplace_back(text);
    }
}

} // namespace vx30::mqtt
