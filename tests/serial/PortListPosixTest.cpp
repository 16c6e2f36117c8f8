// The Linux port list from a made-up /sys/class/tty and /dev/serial/by-id.

#include "platform/PortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vx30 {
namespace {

// A made-up /sys/class/tty and /dev/serial/by-id in a temporary folder.
class PortListFolders : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vx30-ports-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void MakeFolder(const std::string& relative) {
        const std::string command = "mkdir -p '" + root_ + "/" + relative + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        std::ofstream(root_ + "/" + relative) << text;
    }
    // A tty class entry; withDriver says whether a driver is bound.
    void AddTty(const std::string& name, bool withDriver, const char* type = nullptr) {
        MakeFolder("class/" + name + (withDriver ? "/device/driver" : ""));
        if (type != nullptr) {
            WriteFile("class/" + name + "/type", type);
        }
    }

    std::string root_;
};

TEST_F(PortListFolders, ListsDriverBackedPortsThenByIdLinks) {
    AddTty("tty0", false);
    AddTty("ttyS0", true, "4\n");
    AddTty("ttyS1", true, "0\n"); // no UART behind the 8250 slot
    AddTty("ttyS10", true, "4\n");
    AddTty("ttyS2", true, "4\n");
    AddTty("ttyUSB0", true);
    AddTty("COM0", true);
    AddTty("COM3", true);
    MakeFolder("by-id");
    WriteFile("by-id/usb-FTDI_FT232R-if00-port0", "");
    WriteFile("by-id/COM0", "");

    const std::vector<std::string> ports =
        ListPortsFrom(root_ + "/class", "/dev", root_ + "/by-id");
    const std::vector<std::string> expected = {
        "/dev/COM3",   "/dev/ttyS0",   "/dev/ttyS2",
        "/dev/ttyS10", "/dev/ttyUSB0", root_ + "/by-id/usb-FTDI_FT232R-if00-port0",
    };
    EXPECT_EQ(ports, expected);
}

TEST_F(PortListFolders, MissingFoldersGiveAnEmptyList) {
    EXPECT_TRUE(ListPortsFrom(root_ + "/none", "/dev", root_ + "/nothing").empty());
}

} // namespace
} // namespace vx30
