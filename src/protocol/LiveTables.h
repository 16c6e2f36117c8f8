#pragma once

#include <cstdint>

namespace vx30 {

constexpr int ParameterCount = 32;
constexpr int ByteItemCount = 35; // SPNs in the byte item list; entry 35 collects the rest
constexpr int WordItemCount = 24; // entry 24 collects the rest
constexpr int DWordItemCount = 5; // entry 5 collects the rest
constexpr int AdtcCapacity = 100;
constexpr int AdtcRecordSize = 11; // bytes of one record as it comes on the wire

struct ParameterEntry {
    uint8_t valid = 0;
    int32_t value = 0;
};

struct ByteItemEntry {
    uint8_t valid = 0;
    uint8_t value = 0;
};

struct WordItemEntry {
    uint8_t valid = 0;
    uint16_t value = 0;
};

struct DWordItemEntry {
    uint8_t valid = 0;
    uint32_t value = 0;
};

// One active trouble code, field for field as the controller sends it.
struct AdtcRecord {
    uint8_t LampStatus = 0; // four 2-bit lamp fields, lowest two bits first
    uint8_t Fmi = 0;        // failure mode identifier
    uint8_t OccurrenceCount = 0;
    uint32_t Spn = 0;
    uint32_t EngineHours = 0; // 0.05 h per unit
};

struct AdtcEntry {
    uint8_t valid = 0;
    AdtcRecord record;
};

struct TestModeInfo {
    uint8_t Rcv = 0;
    uint8_t TestNo = 0;
    uint8_t D1 = 0;
    uint8_t D2 = 0;
};

// What the controller last reported. Entry k of ParameterList holds the
// parameter with ID k + 1; AdtcList entry r - 1 holds record number r.
struct LiveTables {
    ParameterEntry ParameterList[ParameterCount];
    ByteItemEntry J1939ByteItems[ByteItemCount + 1];
    WordItemEntry J1939WordItems[WordItemCount + 1];
    DWordItemEntry J1939DWordItems[DWordItemCount + 1];
    int32_t ADTC_Number = 0;
    int32_t ADTC_Pt = 0;
    AdtcEntry AdtcList[AdtcCapacity];
    TestModeInfo Test_Mode_Info;
};

} // namespace vx30
