#pragma once

#include "platform/SerialDevice.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

// The most the poll reads in one go; more than this queued between two ticks
// is a flood, and the queued bytes are thrown away.
constexpr int32_t SerialReadChunk = 256;

// One communication tick: sends the pending frame when the output queue is
// empty (then frame.Length = 0), and appends whatever has arrived to the ring,
// setting its data-arrived flag. Any device failure closes the device and
// gives false.
bool SerialPoll(SerialDevice& device, RxRing& ring, TxFrame& frame);

// The read half of the poll, without the data-arrived flag.
bool SerialRead(SerialDevice& device, RxRing& ring);

// Tests the device's status, then writes all n bytes. Any failure closes the
// device and gives false.
bool SerialWrite(SerialDevice& device, const uint8_t* bytes, int32_t n);

// Closing a closed device is harmless.
void SerialClose(SerialDevice& device);

} // namespace vx30
