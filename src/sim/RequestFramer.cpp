#include "sim/RequestFramer.h"

#include "serial/Crc16.h"

#include <cstring>

namespace vx30::sim {

void RequestFramer::Drop(int32_t n) {
    if (n > size_) {
        n = size_;
    }
    std::memmove(buffer_, buffer_ + n, static_cast<size_t>(size_ - n));
    size_ -= n;
    staleBytes_ = staleBytes_ > n ? staleBytes_ - n : 0;
}

int32_t RequestFramer::Append(const uint8_t* bytes, int32_t n, int64_t nowMs) {
    if (pendingConsume_ > 0) {
        Drop(pendingConsume_);
        pendingConsume_ = 0;
    }
    if (n <= 0) {
        return 0;
    }
    if (size_ > 0 && nowMs - lastArrivalMs_ > PauseMs) {
        staleBytes_ = size_;
    }
    lastArrivalMs_ = nowMs;
    const int32_t room = Capacity - size_;
    const int32_t taken = n < room ? n : room;
    std::memcpy(buffer_ + size_, bytes, static_cast<size_t>(taken));
    size_ += taken;
    return taken;
}

bool RequestFramer::Next(const uint8_t*& frame, int32_t& length) {
    if (pendingConsume_ > 0) {
        Drop(pendingConsume_);
        pendingConsume_ = 0;
    }
    while (size_ > 0) {
        if (buffer_[0] != slaveAddress_) {
            Drop(1);
            ++skippedBytes_;
            continue;
        }
        if (size_ < 5) {
            if (staleBytes_ > 0) {
                Drop(1);
                ++skippedBytes_;
                continue;
            }
            return false;
        }
        const int32_t total = RequestLength(buffer_[1], buffer_[4]);
        if (total == 0) {
            Drop(1);
            ++skippedBytes_;
            continue;
        }
        if (size_ < total) {
            // Begun before the pause but not finished by it: never will be.
            if (staleBytes_ > 0) {
                Drop(1);
                ++skippedBytes_;
                continue;
            }
            return false;
        }
        const uint16_t crc = Crc16(buffer_, static_cast<size_t>(total - 2));
        if (buffer_[total - 2] != (crc & 0xFF) || buffer_[total - 1] != (crc >> 8)) {
            Drop(1);
            ++badCrcFrames_;
            continue;
        }
        frame = buffer_;
        length = total;
        pendingConsume_ = total;
        return true;
    }
    return false;
}

} // namespace vx30::sim
