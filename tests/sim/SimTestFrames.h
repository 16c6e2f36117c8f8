#pragma once

#include "serial/Crc16.h"
#include "sim/ControllerModel.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vx30::sim::testing {

using Bytes = std::vector<uint8_t>;

// The bytes given, with their CRC appended low byte first.
inline Bytes WithCrc(Bytes bytes) {
    const uint16_t crc = Crc16(bytes.data(), bytes.size());
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return bytes;
}

inline bool CrcGood(const Bytes& frame) {
    if (frame.size() < 2) {
        return false;
    }
    const uint16_t crc = Crc16(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

inline void Append16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Keeps every reply the model sends.
class ReplyCollector final : public ReplySink {
public:
    std::vector<Bytes> replies;
    void SendReply(const uint8_t* bytes, int32_t n) override {
        replies.emplace_back(bytes, bytes + n);
    }
};

// Feeds one chunk at time nowMs and gives back the replies it produced.
inline std::vector<Bytes> Exchange(ControllerModel& model, const Bytes& chunk, int64_t nowMs = 0) {
    ReplyCollector collector;
    model.Receive(chunk.data(), static_cast<int32_t>(chunk.size()), nowMs, collector);
    return collector.replies;
}

// The three J1939 request lists in the order the program asks for them.
inline const std::vector<uint16_t>& ByteItemSpns() {
    static const std::vector<uint16_t> spns = {
        16,  51,  52,  82,  91,  92,  94,  96,  97,  98,  100, 102, 105, 106, 107,  108,  109, 110,
        111, 114, 115, 123, 127, 172, 174, 441, 512, 513, 523, 524, 573, 975, 1239, 1240, 1387};
    return spns;
}
inline const std::vector<uint16_t>& WordItemSpns() {
    static const std::vector<uint16_t> spns = {84,  103, 157, 158,  161,  164,  167,  168,
                                               173, 175, 176, 177,  183,  184,  185,  190,
                                               191, 515, 517, 1136, 1137, 1138, 1172, 1349};
    return spns;
}
inline const std::vector<uint16_t>& DWordItemSpns() {
    static const std::vector<uint16_t> spns = {182, 244, 245, 247, 250};
    return spns;
}

// A J1939 item request for the given SPNs, default addressing.
inline Bytes ItemRequest(uint8_t code, const std::vector<uint16_t>& spns) {
    Bytes request = {6, code, 5, 2, static_cast<uint8_t>(spns.size())};
    for (uint16_t spn : spns) {
        Append16(request, spn);
    }
    return WithCrc(request);
}

} // namespace vx30::sim::testing
