#pragma once

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vx30::apptest {

// The far end of a serial line: a pseudo-terminal whose device path the
// program opens as its port, while the test reads and writes the master.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = ptsname(master_);
        }
    }
    ~PseudoTerminal() { CloseMaster(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Ok() const { return master_ >= 0 && !path_.empty(); }
    const std::string& Path() const { return path_; }

    void Send(const std::vector<uint8_t>& bytes) const {
        (void)!::write(master_, bytes.data(), bytes.size());
    }

    // Whatever the program has written so far.
    std::vector<uint8_t> Received() const {
        std::vector<uint8_t> bytes;
        uint8_t buffer[256];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

    // Like a USB adapter pulled out of the PC.
    void CloseMaster() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

private:
    int master_ = -1;
    std::string path_;
};

} // namespace vx30::apptest
