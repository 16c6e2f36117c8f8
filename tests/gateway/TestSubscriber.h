#pragma once

// A subscriber for the tests: libmosquitto with its own network thread,
// subscribed to everything, keeping every message with the time it came.
// It reconnects by itself when the broker goes and comes back.

#include <mosquitto.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx30::gateway::test {

struct Received {
    std::string Topic;
    std::string Payload;
    bool Retained = false;
    std::chrono::steady_clock::time_point At;
};

class TestSubscriber {
public:
    explicit TestSubscriber(int port, std::string filter = "#") : filter_(std::move(filter)) {
        handle_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(handle_, &TestSubscriber::OnConnect);
        mosquitto_message_callback_set(handle_, &TestSubscriber::OnMessage);
        mosquitto_subscribe_callback_set(handle_, &TestSubscriber::OnSubscribed);
        mosquitto_disconnect_callback_set(handle_, &TestSubscriber::OnDisconnect);
        mosquitto_reconnect_delay_set(handle_, 1, 1, false);
        mosquitto_connect(handle_, "127.0.0.1", port, 10);
        mosquitto_loop_start(handle_);
    }

    ~TestSubscriber() {
        mosquitto_disconnect(handle_);
        mosquitto_loop_stop(handle_, true);
        mosquitto_destroy(handle_);
    }

    TestSubscriber(const TestSubscriber&) = delete;
    TestSubscriber& operator=(const TestSubscriber&) = delete;

    std::vector<Received> Messages() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

    std::vector<Received> On(const std::string& topic) const {
        std::vector<Received> on;
        for (const Received& message : Messages()) {
            if (message.Topic == topic) {
                on.push_back(message);
            }
        }
        return on;
    }

    // The last payload on a topic, or "" when none came.
    std::string Last(const std::string& topic) const {
        const std::vector<Received> on = On(topic);
        return on.empty() ? std::string() : on.back().Payload;
    }

    // The broker has confirmed the subscription of the present connection.
    bool Subscribed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return subscribed_;
    }

    // Subscriptions confirmed so far, one per connection: after a broker
    // restart, messages reach this subscriber once it has grown.
    int Subscriptions() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return subscriptions_;
    }

    // Publishes as another client of the broker would (QoS 1).
    void Publish(const std::string& topic, const std::string& payload, bool retain = false) {
        mosquitto_publish(handle_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), 1, retain);
    }

private:
    static void OnConnect(mosquitto* handle, void* self, int code) {
        auto* subscriber = static_cast<TestSubscriber*>(self);
        if (code == 0) {
            mosquitto_subscribe(handle, nullptr, subscriber->filter_.c_str(), 1);
        }
    }

    static void OnSubscribed(mosquitto*, void* self, int, int, const int*) {
        auto* subscriber = static_cast<TestSubscriber*>(self);
        std::lock_guard<std::mutex> lock(subscriber->mutex_);
        subscriber->subscribed_ = true;
        ++subscriber->subscriptions_;
    }

    static void OnDisconnect(mosquitto*, void* self, int) {
        auto* subscriber = static_cast<TestSubscriber*>(self);
        std::lock_guard<std::mutex> lock(subscriber->mutex_);
        subscriber->subscribed_ = false;
    }

    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
        auto* subscriber = static_cast<TestSubscriber*>(self);
        Received received;
        received.Topic = message->topic;
        if (message->payload != nullptr) {
            received.Payload.assign(static_cast<const char*>(message->payload),
                                    static_cast<size_t>(message->payloadlen));
        }
        received.Retained = message->retain;
        received.At = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(subscriber->mutex_);
        subscriber->messages_.push_back(std::move(received));
    }

    std::string filter_;
    mosquitto* handle_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Received> messages_;
    bool subscribed_ = false;
    int subscriptions_ = 0;
};

// Waits until condition holds, at most limit; whether it did.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

} // namespace vx30::gateway::test
