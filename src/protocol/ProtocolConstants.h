#pragma once

// The fixed numbers of the controller protocol: function codes, frame layout,
// parameter IDs, SPN lists and the cover picture's memory map. Plain constants
// only, so that the controller model can include this without taking over the
// program's builders and decoders.

#include "protocol/LiveTables.h"

#include <cstdint>

namespace vx30 {

namespace FunctionCode {
constexpr uint8_t Echo = 8;
constexpr uint8_t ReadParameters = 30;
constexpr uint8_t WriteParameters = 31;
constexpr uint8_t ReadMemory = 32;
constexpr uint8_t WriteMemory = 33;
constexpr uint8_t ReadByteItems = 34;
constexpr uint8_t ReadWordItems = 35;
constexpr uint8_t ReadDWordItems = 36;
constexpr uint8_t TestMode = 37;
constexpr uint8_t ReadAdtc = 38;
// The controller may send this on its own; nothing ever asks for it.
constexpr uint8_t Unsolicited = 39;
} // namespace FunctionCode

// Frame layout shared by requests and replies.
constexpr int32_t HeaderSize = 4;      // slave address, function code, device type, device number
constexpr int32_t CrcSize = 2;         // CRC-16, low byte first
constexpr int32_t CountOffset = 4;     // count byte (or first data byte for Echo and TestMode)
constexpr uint8_t ReplyTypeBit = 0x80; // set in the device type byte of every reply but Echo
constexpr int32_t MinReplyLength = 7;
constexpr int32_t MaxReplyLength = 1211;
constexpr int32_t UnsolicitedReplyLength = 127;

// Parameter IDs the program gives a meaning to.
namespace ParameterId {
constexpr uint8_t EngineHours = 4;
constexpr uint8_t NewestAdtcRecord = 22; // P22
constexpr uint8_t AdtcRecordCount = 23;  // P23
constexpr uint8_t FirmwareVersion = 24;
constexpr uint8_t Barcode1 = 25;
constexpr uint8_t Barcode2 = 26;
constexpr uint8_t Barcode3 = 27;
constexpr uint8_t DeviceAddress = 28;
constexpr uint8_t AdtcAlert = 29; // P29
} // namespace ParameterId

constexpr int32_t IdentityParameterCount = ParameterCount;
constexpr uint8_t IdentityParameterIds[IdentityParameterCount] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

constexpr int32_t PollParameterCount = 3;
constexpr uint8_t PollParameterIds[PollParameterCount] = {
    ParameterId::NewestAdtcRecord, ParameterId::AdtcRecordCount, ParameterId::AdtcAlert};

constexpr int32_t WriteCandidateCount = 17;
constexpr uint8_t WriteCandidateIds[WriteCandidateCount] = {1,  2,  3,  5,  6,  7,  8,  9, 10,
                                                            11, 12, 13, 14, 15, 30, 31, 32};

// J1939 item lists; a SPN's position is its entry in the live table.
constexpr uint16_t ByteItemSpns[ByteItemCount] = {
    16,  51,  52,  82,  91,  92,  94,  96,  97,  98,  100, 102, 105, 106, 107,  108,  109, 110,
    111, 114, 115, 123, 127, 172, 174, 441, 512, 513, 523, 524, 573, 975, 1239, 1240, 1387};
constexpr uint16_t WordItemSpns[WordItemCount] = {84,  103, 157, 158,  161,  164,  167,  168,
                                                  173, 175, 176, 177,  183,  184,  185,  190,
                                                  191, 515, 517, 1136, 1137, 1138, 1172, 1349};
constexpr uint16_t DWordItemSpns[DWordItemCount] = {182, 244, 245, 247, 250};

constexpr int32_t ByteItemGroupSize = 3;              // SPN (16 bits), value (8 bits)
constexpr int32_t WordItemGroupSize = 4;              // SPN, value (16 bits)
constexpr int32_t DWordItemGroupSize = 6;             // SPN, value (32 bits)
constexpr int32_t ParameterGroupSize = 5;             // ID, value (32 bits)
constexpr int32_t AdtcGroupSize = 1 + AdtcRecordSize; // record number, record

// A ReadAdtc request asks for at most this many missing records, plus the
// record an alert names.
constexpr int32_t AdtcScanLimit = 20;
constexpr int32_t AdtcRequestLimit = AdtcScanLimit + 1;

// TestMode request: test number 1; D1 enters or leaves the test mode.
constexpr uint8_t TestModeNumber = 1;
constexpr uint8_t TestModeEnter = 2;
constexpr uint8_t TestModeLeave = 3;

// Controller memory of the cover picture.
constexpr uint16_t PictureMarkerAddress = 0x06FE;
constexpr int32_t PictureMarkerSize = 2;
constexpr uint8_t PictureMarkerUser[PictureMarkerSize] = {200, 115}; // a user picture is held
constexpr uint8_t PictureMarkerBuiltIn[PictureMarkerSize] = {0, 0};  // the built-in picture shows
constexpr uint16_t PictureBlockAddress = 0x0700;
constexpr int32_t PictureBlockSize = 60;
constexpr int32_t PictureBlockCount = 160;
constexpr int32_t PictureImageSize = PictureBlockSize * PictureBlockCount; // 320 x 240 at 1 bit
constexpr int32_t MemoryReplyDataOffset = 9; // count, address, two further bytes precede the data

} // namespace vx30
