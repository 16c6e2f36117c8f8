#pragma once

#include <cstddef>
#include <cstdint>

namespace vx30 {

struct RxRing;

// CRC-16 with the MODBUS parameters (reflected 0xA001, start 0xFFFF), bit by
// bit: frames are short and a table would buy nothing here.
uint16_t Crc16(const uint8_t* bytes, size_t n);

// Writes the CRC of the first n bytes at buffer[n] (low byte) and
// buffer[n + 1] (high byte). The caller adds 2 to the frame length.
void CrcAppend(uint8_t* buffer, size_t n);

// Tests the CRC of the frame of ring.FrameLength bytes at the read position.
bool CrcTestFrame(const RxRing& ring);

} // namespace vx30
