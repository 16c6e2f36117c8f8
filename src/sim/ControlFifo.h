#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vx30::sim {

// vx30-sim's control channel (--control PATH): a FIFO made at PATH, read a
// line at a time without ever blocking the line it serves. Any number of
// writers may come and go (echo add 110 0 > PATH). The FIFO is removed when
// the channel goes, unless another simulator has taken the path over since.
class ControlFifo {
public:
    // Longer lines are dropped whole: a channel is for short commands.
    static constexpr size_t MaxLine = 256;

    ControlFifo() = default;
    ~ControlFifo();
    ControlFifo(const ControlFifo&) = delete;
    ControlFifo& operator=(const ControlFifo&) = delete;

    // Makes the FIFO, replacing one left by an earlier simulator but never
    // a file of another type. False with error saying why.
    bool Open(const std::string& path, std::string& error);

    // To wait on for input; -1 before Open.
    int Descriptor() const { return read_; }

    // Reads what has arrived and hands each complete line (without its
    // newline) to take; a line over MaxLine goes to refused instead, cut
    // short.
    void ReadLines(const std::function<void(std::string_view line)>& take,
                   const std::function<void(std::string_view start)>& refused);

private:
    std::string path_;
    int read_ = -1;
    // Our own writer: with it the FIFO never reads as ended between two
    // writers, which would wake every wait at once.
    int keepOpen_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string partial_;
    bool skipping_ = false; // the rest of an overlong line is still coming
};

} // namespace vx30::sim
