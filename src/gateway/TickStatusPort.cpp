#include "gateway/TickStatusPort.h"

#include <poll.h>

namespace vx30::gateway {

bool TickStatusPort::QueueStatus(SerialQueueStatus& status) {
    if (port_ == nullptr) {
        return false;
    }
    if (!known_) {
        const bool eventful = (events_ & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (eventful || frame_->Length > 0 || port_->Busy()) {
            if (!port_->QueueStatus(last_)) {
                return false;
            }
        } else if (!port_->IsOpen()) {
            return port_->QueueStatus(last_); // fails, as a closed port does
        } else {
            last_.InputQueued = 0;
        }
        known_ = true;
    }
    status = last_;
    return true;
}

bool TickStatusPort::Write(const uint8_t* bytes, int32_t n) {
    known_ = false;
    return port_ != nullptr && port_->Write(bytes, n);
}

bool TickStatusPort::Read(uint8_t* buffer, int32_t n, int32_t& received) {
    known_ = false;
    received = 0;
    return port_ != nullptr && port_->Read(buffer, n, received);
}

bool TickStatusPort::PurgeInput() {
    known_ = false;
    return port_ != nullptr && port_->PurgeInput();
}

void TickStatusPort::Close() {
    known_ = false;
    if (port_ != nullptr) {
        port_->Close();
    }
}

} // namespace vx30::gateway
