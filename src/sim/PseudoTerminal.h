#pragma once

#include <string>

namespace vx30::sim {

// A pseudo-terminal whose other end the program opens like a serial port.
// The simulator keeps that end open too, so the terminal outlives the
// program's disconnects and reconnects.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens both ends, the program's raw at 38400 baud. False with the
    // reason in error.
    bool Open(std::string& error);

    // The simulator's end, non-blocking; -1 until opened.
    int Descriptor() const { return master_; }
    // The program's end, e.g. /dev/pts/3.
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace vx30::sim
