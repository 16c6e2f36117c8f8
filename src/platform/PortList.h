#pragma once

#include <string>
#include <vector>

namespace vx30 {

// The port list's rule for Windows names: a name that starts with "COM" is
// listed only when its fourth character is a digit 1 to 9 (COM3 and COM12
// pass, COM0 does not). Every other name passes.
bool PortNamePassesComFilter(const std::string& name);

// The serial ports of this machine. May be empty.
//  - Linux: the devices under /sys/class/tty that are bound to a driver and
//    have a UART behind them, as /dev paths in natural order, then the links
//    in /dev/serial/by-id.
//  - Windows: the COM names that the port drivers enter under
//    HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM, through
//    ComPortsInOrder.
std::vector<std::string> ListPorts();

#ifndef _WIN32
// The Linux list from other folders, so that tests can lay out a machine.
std::vector<std::string> ListPortsFrom(const std::string& classFolder,
                                       const std::string& deviceFolder,
                                       const std::string& byIdFolder);
#endif

// Port names as the system hands them over, in no order: those that pass
// the COM filter, in natural order (COM2 before COM10), each once.
std::vector<std::string> ComPortsInOrder(std::vector<std::string> names);

// "ttyS2" before "ttyS10": digit runs compare by value.
bool NaturalLess(const std::string& a, const std::string& b);

} // namespace vx30
