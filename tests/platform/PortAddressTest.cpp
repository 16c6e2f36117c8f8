#include "platform/PortAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

struct GoodAddress {
    const char* Case;
    const char* Name;
    PortKind Kind;
    const char* Host;
    uint16_t Port;
};

class GoodAddressTest : public ::testing::TestWithParam<GoodAddress> {};

TEST_P(GoodAddressTest, Parses) {
    const GoodAddress& c = GetParam();
    PortAddress address;
    std::string error;
    ASSERT_TRUE(ParsePortAddress(c.Name, address, error)) << error;
    EXPECT_EQ(address.Kind, c.Kind);
    EXPECT_EQ(address.Host, c.Host);
    EXPECT_EQ(address.Port, c.Port);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GoodAddressTest,
    ::testing::Values(
        GoodAddress{"LinuxDevice", "/dev/ttyUSB0", PortKind::SerialDevice, "", 0},
        GoodAddress{"WindowsDevice", "COM3", PortKind::SerialDevice, "", 0},
        // A device path with a colon is still a device, not a network address.
        GoodAddress{"DevicePathWithColon", "/dev/serial/by-path/pci-0:1", PortKind::SerialDevice,
                    "", 0},
        GoodAddress{"RawIpv4", "tcp://192.168.1.20:4001", PortKind::RawTcp, "192.168.1.20", 4001},
        GoodAddress{"RawName", "tcp://nport-3.plant.local:950", PortKind::RawTcp,
                    "nport-3.plant.local", 950},
        GoodAddress{"SchemeInCapitals", "TCP://host:1", PortKind::RawTcp, "host", 1},
        GoodAddress{"Rfc2217Ipv4", "rfc2217://127.0.0.1:2217", PortKind::Rfc2217, "127.0.0.1",
                    2217},
        GoodAddress{"Ipv6Loopback", "tcp://[::1]:65535", PortKind::RawTcp, "::1", 65535},
        GoodAddress{"Ipv6Full", "rfc2217://[fe80::1:2]:7000", PortKind::Rfc2217, "fe80::1:2",
                    7000}),
    [](const auto& row) { return std::string(row.param.Case); });

struct BadAddress {
    const char* Case;
    const char* Name;
    const char* ErrorPart;
};

class BadAddressTest : public ::testing::TestWithParam<BadAddress> {};

TEST_P(BadAddressTest, FailsWithTheReason) {
    const BadAddress& c = GetParam();
    PortAddress address;
    std::string error;
    EXPECT_TRUE(IsNetworkPortName(c.Name));
    ASSERT_FALSE(ParsePortAddress(c.Name, address, error));
    EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Names, BadAddressTest,
    ::testing::Values(BadAddress{"NoPort", "tcp://host", "needs a port"},
                      BadAddress{"EmptyPort", "tcp://host:", "1 to 65535"},
                      BadAddress{"PortZero", "tcp://host:0", "1 to 65535"},
                      BadAddress{"PortTooLarge", "tcp://host:65536", "1 to 65535"},
                      BadAddress{"PortNotANumber", "tcp://host:http", "1 to 65535"},
                      BadAddress{"PortWithSign", "tcp://host:+80", "1 to 65535"},
                      BadAddress{"NoHost", "rfc2217://:4001", "needs a host"},
                      BadAddress{"NothingAfterScheme", "tcp://", "needs a port"},
                      BadAddress{"Ipv6WithoutBrackets", "tcp://::1:4001", "brackets"},
                      BadAddress{"Ipv6Unclosed", "tcp://[::1:4001", "closing bracket"},
                      BadAddress{"Ipv6NoPort", "tcp://[::1]", "needs a port"},
                      BadAddress{"BracketsWithoutIpv6", "tcp://[host]:1", "no IPv6"},
                      BadAddress{"PathAfterPort", "tcp://host:4001/x", "1 to 65535"},
                      BadAddress{"BlankInHost", "tcp://my host:4001", "characters"}),
    [](const auto& row) { return std::string(row.param.Case); });

TEST(HostPortText, PutsIpv6InBrackets) {
    EXPECT_EQ(HostPortText({PortKind::RawTcp, "::1", 4001}), "[::1]:4001");
    EXPECT_EQ(HostPortText({PortKind::Rfc2217, "10.0.0.5", 2217}), "10.0.0.5:2217");
}

} // namespace
} // namespace vx30
