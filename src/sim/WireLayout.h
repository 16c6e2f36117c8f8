#pragma once

#include <cstdint>

// The controller's side of the serial protocol, written from the byte
// layouts on their own: nothing here comes from the program's request
// builders or reply decoders, so a misread on either side shows as a
// failing exchange instead of cancelling out.
namespace vx30::sim {

enum FunctionCode : uint8_t {
    CodeEcho = 8,
    CodeReadParameters = 30,
    CodeWriteParameters = 31,
    CodeReadMemory = 32,
    CodeWriteMemory = 33,
    CodeReadByteItems = 34,
    CodeReadWordItems = 35,
    CodeReadDWordItems = 36,
    CodeTestMode = 37,
    CodeReadAdtc = 38,
};

constexpr uint8_t ReplyDeviceTypeFlag = 0x80;

constexpr int32_t ParameterSlots = 32;    // IDs 1..32
constexpr int32_t TroubleCodeSlots = 100; // record numbers 1..100
constexpr int32_t TroubleCodeRecordBytes = 11;

constexpr uint16_t PictureMarkerAddress = 0x06FE;
constexpr uint16_t PictureAddress = 0x0700;
constexpr int32_t PictureBlockBytes = 60;
constexpr int32_t PictureBlocks = 160;
constexpr int32_t PictureBytes = PictureBlockBytes * PictureBlocks; // 320 x 240, 1 bit
constexpr uint8_t PictureMarkerUser[2] = {200, 115};

constexpr int32_t MemoryBytes = 0x10000; // the 16-bit address space

constexpr uint8_t TestNumberParameterWrite = 1;
constexpr uint8_t TestEnter = 2;
constexpr uint8_t TestLeave = 3;

// The longest reply the program's framing takes; longer ones are cut to
// fewer groups so that the program can still frame them.
constexpr int32_t LongestReply = 1211;
// The longest request: a parameter write of 255 groups.
constexpr int32_t LongestRequest = 5 * 255 + 7;

inline uint16_t Little16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t Little32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void PutLittle16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLittle32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// Total request length from its function code and count byte; 0 for a code
// the controller does not know.
inline int32_t RequestLength(uint8_t code, uint8_t count) {
    switch (code) {
    case CodeEcho:
        return 8;
    case CodeReadParameters:
    case CodeReadAdtc:
        return count + 7;
    case CodeWriteParameters:
        return 5 * count + 7;
    case CodeReadMemory:
        return 11;
    case CodeWriteMemory:
        return count + 11;
    case CodeReadByteItems:
    case CodeReadWordItems:
    case CodeReadDWordItems:
        return 2 * count + 7;
    case CodeTestMode:
        return 9;
    default:
        return 0;
    }
}

} // namespace vx30::sim
