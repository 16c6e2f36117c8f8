#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx30::sim {
namespace {

bool Parse(std::vector<const char*> arguments, SimOptions& options, std::string& error) {
    return ParseSimOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(SimOptions, DefaultsAreAWellBehavedController) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_TRUE(options.Pacing);
    EXPECT_EQ(options.Settings.SlaveAddress, 6);
    EXPECT_EQ(options.Settings.TroubleCodeCount, 5);
    EXPECT_TRUE(options.Settings.UserPicture);
    EXPECT_FALSE(options.Faults.Silent);
    EXPECT_EQ(options.Faults.OmitSpn, -1);
    EXPECT_TRUE(options.LinkPath.empty());
}

TEST(SimOptions, EveryOptionLandsInItsField) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--link",
                       "/tmp/vx30",
                       "--control",
                       "/tmp/vx30-control",
                       "--slave",
                       "12",
                       "--adtc",
                       "100",
                       "--alert",
                       "--seed",
                       "4294967295",
                       "--no-pacing",
                       "--silent",
                       "--drop-every",
                       "3",
                       "--corrupt-every",
                       "4",
                       "--omit-spn",
                       "96",
                       "--short-write-ack",
                       "--no-picture",
                       "--latency",
                       "250",
                       "--noise",
                       "7",
                       "--stuck-test-mode",
                       "--firmware",
                       "\x1b[2J",
                       "--barcode",
                       "AB\x9b"
                       "1",
                       "--verbose"},
                      options, error))
        << error;
    EXPECT_EQ(options.LinkPath, "/tmp/vx30");
    EXPECT_EQ(options.ControlPath, "/tmp/vx30-control");
    EXPECT_EQ(options.Settings.SlaveAddress, 12);
    EXPECT_EQ(options.Settings.TroubleCodeCount, 100);
    EXPECT_TRUE(options.Settings.Alert);
    EXPECT_EQ(options.Settings.Seed, 4294967295u);
    EXPECT_FALSE(options.Pacing);
    EXPECT_TRUE(options.Faults.Silent);
    EXPECT_EQ(options.Faults.DropEvery, 3);
    EXPECT_EQ(options.Faults.CorruptEvery, 4);
    EXPECT_EQ(options.Faults.OmitSpn, 96);
    EXPECT_TRUE(options.Faults.ShortWriteAck);
    EXPECT_FALSE(options.Settings.UserPicture);
    EXPECT_EQ(options.Faults.LatencyMs, 250);
    EXPECT_EQ(options.Faults.NoiseBytes, 7);
    EXPECT_TRUE(options.Faults.StuckTestMode);
    EXPECT_TRUE(options.Verbose);
    EXPECT_EQ(std::string(options.Settings.FirmwareVersion, 4), "\x1b[2J");
    EXPECT_EQ(std::string(options.Settings.BarcodeNumber, 12), std::string("AB\x9b"
                                                                           "1\0\0\0\0\0\0\0\0",
                                                                           12));
}

TEST(SimOptions, ListenTakesARawTcpAddressWithAnyPort) {
    for (const char* address : {"tcp://127.0.0.1:4001", "tcp://127.0.0.1:0", "tcp://[::1]:0"}) {
        SimOptions options;
        std::string error;
        ASSERT_TRUE(Parse({"--listen", address}, options, error)) << address << ": " << error;
        EXPECT_EQ(options.ListenAddress, address);
    }
}

TEST(SimOptions, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> cases = {
        {"--slave", "0"},
        {"--slave", "255"},
        {"--slave", "6x"},
        {"--slave"},
        {"--adtc", "101"},
        {"--adtc", "-1"},
        {"--drop-every", "0"},
        {"--noise", "257"},
        {"--latency", ""},
        {"--link"},
        {"--port", ""},
        {"--control"},
        {"--control", ""},
        {"--frobnicate"},
        {"--link", "/tmp/a", "--port", "/dev/ttyS0"},
        {"--listen", "tcp://127.0.0.1"},
        {"--listen", "rfc2217://127.0.0.1:4001"},
        {"--listen", "/dev/ttyS0"},
        {"--listen", "tcp://127.0.0.1:0", "--port", "/dev/ttyS0"},
        {"--listen", "tcp://127.0.0.1:0", "--link", "/tmp/a"},
        {"--firmware", "2.100"},
        {"--firmware", ""},
        {"--barcode", "VX30240600170"},
        {"--barcode"},
    };
    for (const auto& arguments : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(Parse(arguments, options, error)) << arguments[0];
        EXPECT_FALSE(error.empty()) << arguments[0];
    }
}

TEST(SimOptions, ValuesJoinedWithEqualsOrStartingWithADash) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--slave=12", "--firmware", "-2.1", "--barcode=A=B", "--link", "--x"},
                      options, error))
        << error;
    EXPECT_EQ(options.Settings.SlaveAddress, 12);
    EXPECT_EQ(std::string(options.Settings.FirmwareVersion, 4), "-2.1");
    EXPECT_EQ(std::string(options.Settings.BarcodeNumber, 4), std::string("A=B\0", 4));
    EXPECT_EQ(options.LinkPath, "--x");
}

TEST(SimOptions, RepeatedOptionsAndWrongFormsAreRefusedWithTheirReason) {
    const struct {
        std::vector<const char*> Arguments;
        const char* Error;
    } cases[] = {
        {{"--slave", "12", "--slave", "12"}, "--slave is given twice"},
        {{"--alert", "--no-pacing", "--alert"}, "--alert is given twice"},
        {{"--firmware", "1", "--firmware=2"}, "--firmware is given twice"},
        // A wrong value is named before the repetition.
        {{"--slave", "12", "--slave", "0"}, "--slave needs a whole number from 1 to 254"},
        // "--port=" is an empty path, not a request to serve "--verbose".
        {{"--port=", "--verbose"}, "--port needs a path"},
        {{"--seed="}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--alert=no"}, "--alert takes no value"},
        {{"--frobnicate=1"}, "unknown option --frobnicate"},
        {{"stray"}, "unknown option stray"},
    };
    for (const auto& c : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.Arguments, options, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
}

// As with vx30ctl: a line that cannot be split is refused even with
// --help; otherwise --help is answered whatever the values say.
TEST(SimOptions, HelpGoesBeforeValuesButNotBeforeUnknownOptions) {
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--slave", "0", "--help"},
          std::vector<const char*>{"-h", "--alert", "--alert"},
          std::vector<const char*>{"--link", "/tmp/a", "--port", "/dev/ttyS0", "--help"}}) {
        SimOptions options;
        std::string error;
        EXPECT_TRUE(Parse(arguments, options, error)) << error;
        EXPECT_TRUE(options.Help) << arguments[0];
    }
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--frobnicate", "--help"},
          std::vector<const char*>{"--help", "--slave"}}) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(Parse(arguments, options, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimOptions, HelpNamesEveryOption) {
    const std::string usage = SimUsage();
    for (const char* option : {"--link",       "--port",
                               "--listen",     "--control",
                               "--slave",      "--adtc",
                               "--alert",      "--seed",
                               "--no-pacing",  "--silent",
                               "--drop-every", "--corrupt-every",
                               "--omit-spn",   "--short-write-ack",
                               "--no-picture", "--latency",
                               "--noise",      "--stuck-test-mode",
                               "--verbose",    "--firmware",
                               "--barcode",    "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace vx30::sim
