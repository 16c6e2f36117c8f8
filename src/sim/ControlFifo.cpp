#include "sim/ControlFifo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30::sim {

ControlFifo::~ControlFifo() {
    if (keepOpen_ >= 0) {
        ::close(keepOpen_);
    }
    if (read_ >= 0) {
        ::close(read_);
        struct stat info {};
        if (::lstat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode) &&
            info.st_dev == device_ && info.st_ino == inode_) {
            ::unlink(path_.c_str());
        }
    }
}

bool ControlFifo::Open(const std::string& path, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISFIFO(info.st_mode)) {
            error = path + " exists and is not a FIFO; it is left alone";
            return false;
        }
        ::unlink(path.c_str());
    }
    if (::mkfifo(path.c_str(), 0600) != 0) {
        error = "cannot make the FIFO " + path + ": " + std::strerror(errno);
        return false;
    }
    read_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (read_ < 0) {
        error = "cannot open the FIFO " + path + ": " + std::strerror(errno);
        ::unlink(path.c_str());
        return false;
    }
    path_ = path;
    if (::fstat(read_, &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    keepOpen_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (keepOpen_ < 0) {
        error = "cannot open the FIFO " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void ControlFifo::ReadLines(const std::function<void(std::string_view line)>& take,
                            const std::function<void(std::string_view start)>& refused) {
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(read_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!skipping_) {
                    take(partial_);
                }
                partial_.clear();
                skipping_ = false;
            } else if (!skipping_) {
                if (partial_.size() >= MaxLine) {
                    refused(partial_);
                    partial_.clear();
                    skipping_ = true;
                } else {
                    partial_ += c;
                }
            }
        }
    }
}

} // namespace vx30::sim
