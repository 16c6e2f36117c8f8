#include "serial/Crc16.h"

#include "serial/RxRing.h"
#include "serial/RxRingOps.h"

namespace vx30 {

namespace {
uint16_t CrcStep(uint16_t crc, uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u)
                         : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}
} // namespace

uint16_t Crc16(const uint8_t* bytes, size_t n) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc = CrcStep(crc, bytes[i]);
    }
    return crc;
}

void CrcAppend(uint8_t* buffer, size_t n) {
    const uint16_t crc = Crc16(buffer, n);
    buffer[n] = static_cast<uint8_t>(crc & 0xFF);
    buffer[n + 1] = static_cast<uint8_t>(crc >> 8);
}

bool CrcTestFrame(const RxRing& ring) {
    if (ring.FrameLength < 2 || ring.FrameLength > ring.Count) {
        return false;
    }
    uint16_t crc = 0xFFFF;
    int32_t p = ring.ReadPosition;
    for (int32_t i = 0; i < ring.FrameLength - 2; ++i) {
        crc = CrcStep(crc, ring.Data[p]);
        p = RingNextPosition(p);
    }
    const uint8_t low = ring.Data[p];
    const uint8_t high = ring.Data[RingNextPosition(p)];
    return low == (crc & 0xFF) && high == (crc >> 8);
}

} // namespace vx30
