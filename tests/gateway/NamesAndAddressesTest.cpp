#include "gateway/GatewayNames.h"
#include "gateway/GatewayTopics.h"
#include "mqtt/BrokerAddress.h"
#include "mqtt/ReconnectDelay.h"

#include <gtest/gtest.h>

namespace vx30::gateway {
namespace {

TEST(GatewayNames, OnlyLettersDigitsDashAndUnderscoreMakeAName) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"gen-a", true},
        {"Gen_01", true},
        {"a", true},
        {"", false},
        {"a#b", false}, // a wildcard in a topic
        {"a+b", false},
        {"a/b", false}, // another topic level
        {"a b", false},
        {"gen.a", false},
        {"größe", false},
        {"a\nb", false},
        {"0123456789012345678901234567890123456789012345678901234567890123", true},
        {"01234567890123456789012345678901234567890123456789012345678901234", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidTopicName(c.name), c.valid) << c.name;
    }
}

TEST(GatewayNames, TheHostNameBecomesAnAllowedGatewayId) {
    const struct {
        const char* host;
        const char* id;
    } cases[] = {
        {"shed-1", "shed-1"}, {"shed1.example.com", "shed1-example-com"},
        {"", "gateway"},      {"...", "gateway"},
        {"Ünit", "--nit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GatewayIdFromHostName(c.host), c.id) << c.host;
        EXPECT_TRUE(ValidTopicName(GatewayIdFromHostName(c.host))) << c.host;
    }
    EXPECT_EQ(GatewayIdFromHostName(std::string(100, 'x')).size(), LongestTopicName);
    EXPECT_TRUE(ValidTopicName(DefaultGatewayId()));
}

TEST(GatewayTopics, EachControllerHasItsSixTopicsAndTheGatewayItsStatusAndState) {
    const ControllerTopics topics = TopicsOf("gen-a");
    EXPECT_EQ(topics.Status, "vx30/gen-a/status");
    EXPECT_EQ(topics.Identity, "vx30/gen-a/identity");
    EXPECT_EQ(topics.Values, "vx30/gen-a/values");
    EXPECT_EQ(topics.Adtc, "vx30/gen-a/adtc");
    EXPECT_EQ(topics.Events, "vx30/gen-a/events");
    EXPECT_EQ(topics.State, "vx30/gen-a/state");
    EXPECT_EQ(GatewayStatusTopic("shed-1"), "vx30/gateway/shed-1/status");
    EXPECT_EQ(GatewayStateTopic("shed-1"), "vx30/gateway/shed-1/state");
}

TEST(BrokerAddress, UrlsGiveHostPortAndTls) {
    const struct {
        const char* url;
        const char* host;
        int port;
        bool tls;
    } good[] = {
        {"mqtt://127.0.0.1:1883", "127.0.0.1", 1883, false},
        {"mqtt://broker.example", "broker.example", 1883, false},
        {"mqtts://broker.example", "broker.example", 8883, true},
        {"mqtts://broker.example:9000/", "broker.example", 9000, true},
        {"mqtt://[::1]:1884", "::1", 1884, false},
        {"mqtts://[fe80::1]", "fe80::1", 8883, true},
    };
    for (const auto& c : good) {
        mqtt::BrokerAddress address;
        std::string error;
        ASSERT_TRUE(mqtt::ParseBrokerUrl(c.url, address, error)) << c.url << ": " << error;
        EXPECT_EQ(address.Host, c.host) << c.url;
        EXPECT_EQ(address.Port, c.port) << c.url;
        EXPECT_EQ(address.Tls, c.tls) << c.url;
    }
    // Each refused with what is wrong with it; a password is never echoed.
    const struct {
        const char* url;
        const char* reason;
    } bad[] = {
        {"", "mqtt://HOST[:PORT]"},
        {"tcp://broker:1883", "mqtt://HOST[:PORT]"},
        {"broker:1883", "mqtt://HOST[:PORT]"},
        {"mqtt://", "mqtt://HOST[:PORT]"},
        {"mqtt://broker:0", "port is a number from 1 to 65535"},
        {"mqtt://broker:65536", "port is a number from 1 to 65535"},
        {"mqtt://broker:12x", "port is a number from 1 to 65535"},
        {"mqtt://broker:", "port is a number from 1 to 65535"},
        {"mqtt://user:secret@broker:1883", "holds no user or password"},
        {"mqtt://user@broker", "holds no user or password"},
        {"mqtts://user:secret@[::1]:8883", "holds no user or password"},
        {"mqtt://broker:1883/topic", "no path"},
        {"mqtt://broker/a/b", "no path"},
        {"mqtt://broker?x=1", "no query"},
        {"mqtt://broker:1883?x=1", "no query"},
        {"mqtt://broker#top", "no query or fragment"},
        {"mqtt://[::1", "an IPv6 address in brackets"},
        {"mqtt://[::1]x", "mqtt://HOST[:PORT]"},
        {"mqtt://[host]:1883", "not an IPv6 address"},
    };
    for (const auto& c : bad) {
        mqtt::BrokerAddress address;
        std::string error;
        EXPECT_FALSE(mqtt::ParseBrokerUrl(c.url, address, error)) << c.url;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.url << ": " << error;
        EXPECT_EQ(error.find("secret"), std::string::npos) << c.url << ": " << error;
    }
}

TEST(BrokerAddress, ItsTextBracketsIpv6) {
    EXPECT_EQ(mqtt::BrokerText({"127.0.0.1", 1883, false}), "127.0.0.1:1883");
    EXPECT_EQ(mqtt::BrokerText({"::1", 8883, true}), "[::1]:8883");
}

TEST(ReconnectDelay, OneSecondDoublingToThirty) {
    const int64_t expected[] = {1000, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (int32_t failures = 0; failures < 8; ++failures) {
        EXPECT_EQ(mqtt::ReconnectDelayMs(failures), expected[failures]) << failures;
    }
    EXPECT_EQ(mqtt::ReconnectDelayMs(1000000), 30000);
}

} // namespace
} // namespace vx30::gateway
