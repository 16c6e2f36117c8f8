#pragma once

// Test helpers: replies written out by hand (not by the program's builders),
// placed into a ring at any position, and framed the way the link does it.

#include "protocol/FrameStep.h"
#include "protocol/LinkAddress.h"
#include "serial/Crc16.h"
#include "serial/RxRing.h"
#include "serial/RxRingOps.h"

#include <cstdint>
#include <vector>

namespace vx30::test {

using Bytes = std::vector<uint8_t>;

inline Bytes WithCrc(Bytes bytes) {
    const uint16_t crc = Crc16(bytes.data(), bytes.size());
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return bytes;
}

inline void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

inline void AppendWord(Bytes& to, uint32_t value) {
    to.push_back(static_cast<uint8_t>(value & 0xFF));
    to.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

inline void AppendDWord(Bytes& to, uint32_t value) {
    AppendWord(to, value & 0xFFFF);
    AppendWord(to, value >> 16);
}

// A reply as the controller sends it: header with the reply bit, the payload
// from offset 4 on, CRC.
inline Bytes Reply(uint8_t code, const Bytes& payload, const LinkAddress& address = {}) {
    Bytes bytes = {address.SlaveAddress, code, static_cast<uint8_t>(address.DeviceType | 0x80),
                   address.DeviceNumber};
    Append(bytes, payload);
    return WithCrc(bytes);
}

// An empty ring whose read and write positions stand at start, holding bytes.
inline void PlaceAt(RxRing& ring, int32_t start, const Bytes& bytes) {
    RingClear(ring);
    ring.FrameLength = 0;
    ring.ReadPosition = start;
    ring.WritePosition = start;
    RingAppend(ring, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// A single reply at the read position, framed length set as the framing
// would leave it.
inline void PlaceReply(RxRing& ring, const Bytes& reply, int32_t start = 0) {
    PlaceAt(ring, start, reply);
    ring.FrameLength = static_cast<int32_t>(reply.size());
}

struct Framed {
    int32_t start;  // ring position of byte 0
    int32_t length; // CRC included
    uint8_t code;
};

// The link's receive loop: frame step while it says so; each complete reply
// is noted and consumed.
inline std::vector<Framed> FrameAll(RxRing& ring, int32_t& step, const LinkAddress& address) {
    std::vector<Framed> framed;
    while (FrameStep(step, ring, address)) {
        if (step == DecodeSteps::Complete) {
            framed.push_back({ring.ReadPosition, ring.FrameLength, RingByte(ring, 1)});
            RingConsumeFrame(ring);
            step = DecodeSteps::Hunt;
        }
    }
    return framed;
}

} // namespace vx30::test
