/*
 * Tests the pure port-list helpers: the COM-name filter, natural ordering of names with numbers in
 * them, and the Windows path that filters, sorts and deduplicates registry COM names.
 */
#include "platform/PortList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30 {
namespace {

// Per these cases, a name starting with upper-case COM passes only when decimal digits follow,
// with no leading zero and not zero alone. Any other name passes untouched, lower-case com0
// included.
TEST(PortList, ComFilterAppliesToComNamesOnly) {
    struct Case {
        const char* name;
        bool listed;
    } cases[] = {
        {"COM1", true},    {"COM3", true},   {"COM12", true},
        {"COM9", true},    {"COM0", false},  {"COM", false},
        {"COMx", false},   {"COM07", false}, {"ttyS0", true},
        {"ttyUSB0", true}, {"com0", true},   {"usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortNamePassesComFilter(c.name), c.listed) << c.name;
    }
}

// Runs of digits compare by value, so 2 sorts before 10. A name that is a prefix of another sorts
// first, and equal names are not less than each other.
TEST(PortList, NaturalOrderComparesNumbersByValue) {
    EXPECT_TRUE(NaturalLess("ttyS2", "ttyS10"));
    EXPECT_FALSE(NaturalLess("ttyS10", "ttyS2"));
    EXPECT_TRUE(NaturalLess("ttyACM0", "ttyS0"));
    EXPECT_TRUE(NaturalLess("ttyS1", "ttyS1a"));
    EXPECT_FALSE(NaturalLess("ttyS1", "ttyS1"));
}

// The Windows list hands over the registry's COM names in no order and
// perhaps twice; the program shows them filtered and in natural order.
TEST(PortList, ComNamesAreFilteredSortedAndListedOnce) {
    // Empty names, filtered names (COM0, COMx) and repeats all drop out. COM100 follows COM12,
    // which follows COM9, because numbers compare by value.
    const struct {
        std::vector<std::string> Names;
        std::vector<std::string> Listed;
    } cases[] = {
        {{}, {}},
        {{"COM10", "COM2", "COM1"}, {"COM1", "COM2", "COM10"}},
        {{"COM3", "COM0", "COM3", "", "COMx"}, {"COM3"}},
        {{"COM12", "COM9", "COM100"}, {"COM9", "COM12", "COM100"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComPortsInOrder(c.Names), c.Listed) << ::testing::PrintToString(c.Names);
    }
}

} // namespace
} // namespace vx30
