#pragma once

#include <cstdint>

namespace vx30 {

// The three bytes that address every request and are checked in every reply.
struct LinkAddress {
    uint8_t SlaveAddress = 6;
    uint8_t DeviceType = 5;
    uint8_t DeviceNumber = 2;
};

} // namespace vx30
