#include "gateway/GatewayOptions.h"
#include "ctl/CapturedOutput.h"
#include "support/TempFolder.h"
#include "tool/CommandLine.h"
#include "tool/ExitCodes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vx30::gateway {

using namespace tool;

namespace {

class GatewayOptionsTest : public ::testing::Test {
protected:
    // The exit status (none when the options are good) and what was said.
    std::optional<int> Read(const std::vector<std::string>& words,
                            const char* environmentPassword = nullptr) {
        ParsedArguments arguments;
        std::string error;
        if (!ParseCommandArguments(words, GatewayOptionRules(), arguments, error)) {
            ADD_FAILURE() << error;
            return ExitUsage;
        }
        options = GatewayOptions{};
        return ReadGatewayOptions(arguments, output.context, options, environmentPassword);
    }

    support::TempFolder folder;
    ctl::test::CapturedOutput output{folder.Path()};
    GatewayOptions options;
};

TEST_F(GatewayOptionsTest, PortsBrokerAndTheRestFromTheCommandLine) {
    ASSERT_EQ(Read({"--port", "gen-a=/dev/ttyUSB0", "--port", "gen_b=/dev/ttyUSB1", "--mqtt",
                    "mqtt://10.0.0.5:1884", "--gateway-id", "shed-1", "--record-dir", "/srv/vx30",
                    "--slave", "7", "--no-discovery", "--lang", "1"}),
              std::nullopt)
        << output.Err();
    ASSERT_EQ(options.Ports.size(), 2u);
    EXPECT_EQ(options.Ports[0].Name, "gen-a");
    EXPECT_EQ(options.Ports[0].Path, "/dev/ttyUSB0");
    EXPECT_EQ(options.Ports[1].Name, "gen_b");
    EXPECT_EQ(options.Mqtt.Broker.Host, "10.0.0.5");
    EXPECT_EQ(options.Mqtt.Broker.Port, 1884);
    EXPECT_EQ(options.GatewayId, "shed-1");
    EXPECT_EQ(options.RecordFolder, "/srv/vx30");
    EXPECT_EQ(options.SlaveAddress, 7);
    EXPECT_FALSE(options.Discovery);
    EXPECT_EQ(options.Language.LanguageIndex, 1);
    EXPECT_EQ(options.Mqtt.ClientId, "vx30-gateway-shed-1");
    EXPECT_EQ(options.Mqtt.WillTopic, "vx30/gateway/shed-1/status");
    EXPECT_EQ(options.Mqtt.WillPayload, "offline");
    EXPECT_EQ(options.Mqtt.Subscriptions, std::vector<std::string>{"homeassistant/status"});
    EXPECT_FALSE(options.Mqtt.Password.has_value());
    EXPECT_EQ(ControllerFolder(options.RecordFolder, "gen-a"), "/srv/vx30/gen-a");
    EXPECT_EQ(options.EventsFile, "/srv/vx30/vx30-events.sqlite") << "beside the controllers";

    ASSERT_EQ(Read({"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--events", "/var/h.sqlite"}),
              std::nullopt)
        << output.Err();
    EXPECT_EQ(options.EventsFile, "/var/h.sqlite");
}

TEST_F(GatewayOptionsTest, WrongCommandLinesAreRefusedWithTheReason) {
    const struct {
        std::vector<std::string> words;
        const char* reason;
    } cases[] = {
        {{"--port", "a#b=/dev/x", "--mqtt", "mqtt://h"}, "the name \"a#b\" is not allowed"},
        {{"--port", "a+=/dev/x", "--mqtt", "mqtt://h"}, "letters, digits, '-' or '_'"},
        {{"--port", "a/b=/dev/x", "--mqtt", "mqtt://h"}, "is not allowed"},
        {{"--port", "=/dev/x", "--mqtt", "mqtt://h"}, "the name \"\" is not allowed"},
        {{"--port", "gateway=/dev/x", "--mqtt", "mqtt://h"}, "taken by the gateway"},
        {{"--port", "a", "--mqtt", "mqtt://h"}, "--port takes NAME=PATH"},
        {{"--port", "a=", "--mqtt", "mqtt://h"}, "--port takes NAME=PATH"},
        {{"--port", "a=/dev/x", "--port", "a=/dev/y", "--mqtt", "mqtt://h"},
         "the name a is given to two ports"},
        {{"--port", "a=/dev/x", "--port", "b=/dev/x", "--mqtt", "mqtt://h"},
         "the port /dev/x is given twice"},
        {{"--mqtt", "mqtt://h"}, "at least one --port"},
        {{"--port", "a=/dev/x"}, "--mqtt mqtt://HOST:PORT"},
        {{"--port", "a=/dev/x", "--mqtt", "http://h"}, "mqtt://HOST[:PORT]"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtts://h"}, "mqtts:// needs --mqtt-ca"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--mqtt-ca", "ca.pem"},
         "are for an mqtts:// broker"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtts://h", "--mqtt-ca", "c", "--mqtt-cert", "x"},
         "--mqtt-cert and --mqtt-key go together"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--gateway-id", "a/b"},
         "the gateway id \"a/b\" is not allowed"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--slave", "255"}, "--slave takes"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--lang", "3"}, "--lang takes"},
        {{"--port", "a=/dev/x", "--mqtt", "mqtt://h", "extra"}, "unexpected argument extra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ctl::test::CapturedOutput said(folder.Path());
        ParsedArguments arguments;
        std::string error;
        ASSERT_TRUE(ParseCommandArguments(c.words, GatewayOptionRules(), arguments, error));
        GatewayOptions refused;
        EXPECT_EQ(ReadGatewayOptions(arguments, said.context, refused, nullptr), ExitUsage);
        EXPECT_NE(said.Err().find(c.reason), std::string::npos) << said.Err();
        EXPECT_NE(said.Err().find("vx30ctl gateway: "), std::string::npos) << said.Err();
    }
}

// A sane number of controllers for one gateway, said before anything is
// made for them.
TEST_F(GatewayOptionsTest, OneGatewayTakesAtMost128Ports) {
    for (const size_t count : {size_t{128}, size_t{129}, size_t{5000}}) {
        SCOPED_TRACE(count);
        std::vector<std::string> words = {"--mqtt", "mqtt://h"};
        for (size_t i = 0; i < count; ++i) {
            words.push_back("--port");
            words.push_back("c" + std::to_string(i) + "=/dev/tty" + std::to_string(i));
        }
        ctl::test::CapturedOutput said(folder.Path());
        ParsedArguments arguments;
        std::string error;
        ASSERT_TRUE(ParseCommandArguments(words, GatewayOptionRules(), arguments, error));
        GatewayOptions read;
        const std::optional<int> exit = ReadGatewayOptions(arguments, said.context, read, nullptr);
        if (count <= 128) {
            EXPECT_EQ(exit, std::nullopt) << said.Err();
            EXPECT_EQ(read.Ports.size(), count);
        } else {
            EXPECT_EQ(exit, ExitUsage);
            EXPECT_NE(said.Err().find(std::to_string(count) +
                                      " ports given; one gateway takes at most 128"),
                      std::string::npos)
                << said.Err();
        }
    }
}

// A name of thousands of characters is named in the message, cut short.
TEST_F(GatewayOptionsTest, ALongNameIsCutInTheMessage) {
    const std::string longName(10000, 'n');
    const std::vector<std::vector<std::string>> lines = {
        {"--port", longName + "=/dev/x", "--mqtt", "mqtt://h"},
        {"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--gateway-id", longName},
        {"--port", longName, "--mqtt", "mqtt://h"},
    };
    for (const std::vector<std::string>& words : lines) {
        ctl::test::CapturedOutput said(folder.Path());
        ParsedArguments arguments;
        std::string error;
        ASSERT_TRUE(ParseCommandArguments(words, GatewayOptionRules(), arguments, error));
        GatewayOptions refused;
        EXPECT_EQ(ReadGatewayOptions(arguments, said.context, refused, nullptr), ExitUsage);
        EXPECT_NE(said.Err().find("… (10000 bytes)"), std::string::npos) << said.Err().size();
        EXPECT_LT(said.Err().size(), 600u);
    }
}

TEST_F(GatewayOptionsTest, AConfigFileHoldsTheSameOptions) {
    folder.Write("gateway.json", R"({
        "port": {"gen-a": "/dev/ttyUSB0", "gen-b": "/dev/ttyUSB1"},
        "mqtt": "mqtt://broker.example:1883",
        "gateway-id": "shed-2",
        "slave": 9,
        "no-discovery": false,
        "lang": 2
    })");
    ASSERT_EQ(Read({"--config", folder.File("gateway.json"), "--port", "gen-c=/dev/ttyUSB2"}),
              std::nullopt)
        << output.Err();
    ASSERT_EQ(options.Ports.size(), 3u);
    EXPECT_EQ(options.Ports[0].Name, "gen-a");
    EXPECT_EQ(options.Ports[1].Path, "/dev/ttyUSB1");
    EXPECT_EQ(options.Ports[2].Name, "gen-c");
    EXPECT_EQ(options.Mqtt.Broker.Host, "broker.example");
    EXPECT_EQ(options.GatewayId, "shed-2");
    EXPECT_EQ(options.SlaveAddress, 9);
    EXPECT_TRUE(options.Discovery);
    EXPECT_EQ(options.Language.LanguageIndex, 2);

    folder.Write("list.json", R"({"port": ["gen-a=/dev/ttyUSB0"], "mqtt": "mqtt://b",
                                   "no-discovery": true})");
    ASSERT_EQ(Read({"--config", folder.File("list.json")}), std::nullopt) << output.Err();
    EXPECT_EQ(options.Ports.size(), 1u);
    EXPECT_FALSE(options.Discovery);
}

TEST_F(GatewayOptionsTest, AWrongConfigFileIsNamedWithWhatIsWrong) {
    const struct {
        const char* content;
        const char* reason;
    } cases[] = {
        {"not json", "is not a JSON object of options"},
        {"[1, 2]", "is not a JSON object of options"},
        {R"({"prot": {"a": "/dev/x"}})", "unknown option \"prot\""},
        {R"({"config": "other.json"})", "unknown option \"config\""},
        {R"({"mqtt-password": "secret"})", "unknown option \"mqtt-password\""},
        {R"({"port": {"a": null}, "mqtt": "mqtt://h"})", "maps each name to a path"},
        {R"({"port": [true], "mqtt": "mqtt://h"})", "takes a list of texts"},
        {R"({"port": ["a=/dev/x"], "mqtt": ["mqtt://h"]})", "\"mqtt\" takes a text"},
        {R"({"port": ["a=/dev/x"], "mqtt": "mqtt://h", "no-discovery": "yes"})",
         "takes true or false"},
        {R"({"port": ["a=/dev/x"], "mqtt": "mqtt://h"})",
         "--mqtt is given both on the command line and in"},
        // A parser keeps the last of a key given twice: refused instead.
        {R"({"port": ["a=/dev/x"], "port": ["b=/dev/y"]})", "\"port\" is given twice"},
        {R"({"mqtt": "mqtt://a", "port": ["a=/dev/x"], "mqtt": "mqtt://b"})",
         "\"mqtt\" is given twice"},
        {R"({"port": {"a": "/dev/x", "a": "/dev/y"}})", "\"a\" is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        folder.Write("bad.json", c.content);
        ctl::test::CapturedOutput said(folder.Path());
        ParsedArguments arguments;
        std::string error;
        ASSERT_TRUE(
            ParseCommandArguments({"--config", folder.File("bad.json"), "--mqtt", "mqtt://other"},
                                  GatewayOptionRules(), arguments, error));
        GatewayOptions refused;
        EXPECT_EQ(ReadGatewayOptions(arguments, said.context, refused, nullptr), ExitUsage);
        EXPECT_NE(said.Err().find(c.reason), std::string::npos) << said.Err();
    }
    EXPECT_EQ(Read({"--config", folder.File("missing.json")}), ExitFailure);
    EXPECT_NE(output.Err().find("cannot read the configuration"), std::string::npos);
}

TEST_F(GatewayOptionsTest, ThePasswordComesFromItsFileOrTheEnvironmentOnly) {
    folder.Write("password", "s3cret\nsecond line ignored\n");
    ::chmod(folder.File("password").c_str(), 0600);
    const std::vector<std::string> base = {"--port",   "a=/dev/x",        "--mqtt",
                                           "mqtt://h", "--mqtt-username", "vx30"};
    std::vector<std::string> withFile = base;
    withFile.insert(withFile.end(), {"--mqtt-password-file", folder.File("password")});
    ASSERT_EQ(Read(withFile, "from-environment"), std::nullopt) << output.Err();
    EXPECT_EQ(options.Mqtt.Username, "vx30");
    EXPECT_EQ(options.Mqtt.Password, "s3cret") << "the file wins over the environment";
    EXPECT_EQ(output.Err(), "") << "a private file earns no warning";

    ASSERT_EQ(Read(base, "from-environment"), std::nullopt);
    EXPECT_EQ(options.Mqtt.Password, "from-environment");

    // A file other users can read is used, with a warning.
    ::chmod(folder.File("password").c_str(), 0644);
    ASSERT_EQ(Read(withFile), std::nullopt);
    EXPECT_EQ(options.Mqtt.Password, "s3cret");
    EXPECT_NE(output.Err().find("warning: the password file " + folder.File("password") +
                                " can be read by other users (mode 0644)"),
              std::string::npos)
        << output.Err();

    std::vector<std::string> missing = base;
    missing.insert(missing.end(), {"--mqtt-password-file", folder.File("nothing")});
    EXPECT_EQ(Read(missing), ExitFailure);
    EXPECT_NE(output.Err().find("cannot read the password file"), std::string::npos);

    // An empty first line is no password: refused rather than sent.
    for (const char* content : {"", "\n", "\r\nsecond\n"}) {
        folder.Write("empty", content);
        ::chmod(folder.File("empty").c_str(), 0600);
        std::vector<std::string> empty = base;
        empty.insert(empty.end(), {"--mqtt-password-file", folder.File("empty")});
        EXPECT_EQ(Read(empty, "from-environment"), ExitFailure) << content;
        EXPECT_NE(output.Err().find("the password file " + folder.File("empty") + " is empty"),
                  std::string::npos)
            << output.Err();
    }

    // A password is nothing without a user.
    EXPECT_EQ(Read({"--port", "a=/dev/x", "--mqtt", "mqtt://h"}, "pw"), ExitUsage);
    EXPECT_NE(output.Err().find("a password needs --mqtt-username"), std::string::npos);
}

// Home Assistant lets its users change the discovery prefix and the birth
// topic; the gateway follows both, from the command line or the config.
TEST_F(GatewayOptionsTest, HomeAssistantsTopicsAndIntervalFollowTheSettings) {
    ASSERT_EQ(Read({"--port", "a=/dev/x", "--mqtt", "mqtt://h"}), std::nullopt) << output.Err();
    EXPECT_EQ(options.DiscoveryPrefix, "homeassistant");
    EXPECT_EQ(options.HomeAssistantStatusTopic, "homeassistant/status");
    EXPECT_EQ(options.HomeAssistantIntervalMs, 10000);
    EXPECT_EQ(options.Mqtt.Subscriptions,
              (std::vector<std::string>{"homeassistant/status", "homeassistant/device/+/config",
                                        "homeassistant/sensor/+/engine_speed/config"}));

    ASSERT_EQ(Read({"--port", "a=/dev/x", "--mqtt", "mqtt://h", "--discovery-prefix", "ha/disc",
                    "--ha-status-topic", "ha/birth", "--ha-interval", "30"}),
              std::nullopt)
        << output.Err();
    EXPECT_EQ(options.DiscoveryPrefix, "ha/disc");
    EXPECT_EQ(options.HomeAssistantStatusTopic, "ha/birth");
    EXPECT_EQ(options.HomeAssistantIntervalMs, 30000);
    EXPECT_EQ(options.Mqtt.Subscriptions,
              (std::vector<std::string>{"ha/birth", "ha/disc/device/+/config",
                                        "ha/disc/sensor/+/engine_speed/config"}));

    folder.Write("ha.json", R"({"port": ["a=/dev/x"], "mqtt": "mqtt://h",
        "discovery-prefix": "hass", "ha-status-topic": "hass/status", "ha-interval": 5})");
    ASSERT_EQ(Read({"--config", folder.File("ha.json")}), std::nullopt) << output.Err();
    EXPECT_EQ(options.DiscoveryPrefix, "hass");
    EXPECT_EQ(options.HomeAssistantStatusTopic, "hass/status");
    EXPECT_EQ(options.HomeAssistantIntervalMs, 5000);

    const struct {
        std::vector<std::string> extra;
        const char* reason;
    } refused[] = {
        {{"--discovery-prefix", "ha/#"}, "--discovery-prefix takes a topic"},
        {{"--discovery-prefix", "ha/"}, "--discovery-prefix takes a topic"},
        {{"--discovery-prefix", ""}, "--discovery-prefix takes a topic"},
        {{"--ha-status-topic", "+/status"}, "--ha-status-topic takes a topic"},
        {{"--ha-interval", "0"}, "--ha-interval takes seconds from 1 to 3600"},
        {{"--ha-interval", "ten"}, "--ha-interval takes seconds from 1 to 3600"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.reason);
        std::vector<std::string> words = {"--port", "a=/dev/x", "--mqtt", "mqtt://h"};
        words.insert(words.end(), r.extra.begin(), r.extra.end());
        EXPECT_EQ(Read(words), ExitUsage);
        EXPECT_NE(output.Err().find(r.reason), std::string::npos) << output.Err();
    }
}

TEST_F(GatewayOptionsTest, TlsFilesMustBeReadableAtStart) {
    folder.Write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
    EXPECT_EQ(
        Read({"--port", "a=/dev/x", "--mqtt", "mqtts://h", "--mqtt-ca", folder.File("ca.pem")}),
        std::nullopt)
        << output.Err();
    EXPECT_TRUE(options.Mqtt.Broker.Tls);
    EXPECT_EQ(options.Mqtt.Broker.Port, 8883);
    EXPECT_EQ(
        Read({"--port", "a=/dev/x", "--mqtt", "mqtts://h", "--mqtt-ca", folder.File("none.pem")}),
        ExitFailure);
    EXPECT_NE(output.Err().find("cannot read the CA file"), std::string::npos) << output.Err();
    EXPECT_EQ(Read({"--port", "a=/dev/x", "--mqtt", "mqtts://h", "--mqtt-ca", folder.Path()}),
              ExitFailure);
    EXPECT_NE(output.Err().find("not a regular file"), std::string::npos) << output.Err();
}

} // namespace
} // namespace vx30::gateway
