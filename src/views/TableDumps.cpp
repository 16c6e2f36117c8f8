#include "views/TableDumps.h"

#include "protocol/LiveTables.h"

#include <cstdint>

namespace vx30 {

namespace {

constexpr char UpperHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& line, uint8_t byte) {
    line += UpperHexDigits[byte >> 4];
    line += UpperHexDigits[byte & 0x0F];
    line += ' ';
}

// The record's bytes in the order the controller sends them.
void AppendRecordBytes(std::string& line, const AdtcRecord& record) {
    AppendHexByte(line, record.LampStatus);
    AppendHexByte(line, record.Fmi);
    AppendHexByte(line, record.OccurrenceCount);
    for (int shift = 0; shift < 32; shift += 8) {
        AppendHexByte(line, static_cast<uint8_t>(record.Spn >> shift));
    }
    for (int shift = 0; shift < 32; shift += 8) {
        AppendHexByte(line, static_cast<uint8_t>(record.EngineHours >> shift));
    }
}

template <typename Entry, typename Shown>
std::vector<std::string> EntryDump(const char* heading, const Entry* entries, int count,
                                   Shown shown) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count) + 1);
    lines.emplace_back(heading);
    for (int index = 0; index < count; ++index) {
        lines.push_back((entries[index].valid ? "R" : " ") + std::to_string(index) + " : " +
                        std::to_string(shown(entries[index].value)));
    }
    return lines;
}

} // namespace

std::vector<std::string> AdtcListDump(const LiveTables& tables) {
    std::vector<std::string> lines;
    lines.reserve(AdtcCapacity + 2);
    lines.emplace_back("ADTC Data List => ");
    lines.push_back("ADTC_Pt:" + std::to_string(tables.ADTC_Pt) +
                    " , ADTC_Number:" + std::to_string(tables.ADTC_Number));
    for (int index = 0; index < AdtcCapacity; ++index) {
        const AdtcEntry& entry = tables.AdtcList[index];
        std::string line = entry.valid ? "T " : "  ";
        line += std::to_string(index);
        line += ':';
        AppendRecordBytes(line, entry.record);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> ParameterListDump(const LiveTables& tables) {
    return EntryDump("Parameter List => ", tables.ParameterList, ParameterCount,
                     [](int32_t value) { return value; });
}

std::vector<std::string> ByteItemsDump(const LiveTables& tables) {
    return EntryDump("J1939-Byte Items List => ", tables.J1939ByteItems, ByteItemCount + 1,
                     [](uint8_t value) { return unsigned{value}; });
}

std::vector<std::string> WordItemsDump(const LiveTables& tables) {
    return EntryDump("J1939-Word Items List => ", tables.J1939WordItems, WordItemCount + 1,
                     [](uint16_t value) { return unsigned{value}; });
}

std::vector<std::string> DWordItemsDump(const LiveTables& tables) {
    // Listed as signed 32 bits: 4294967295 reads -1.
    return EntryDump("J1939-DWord Items List => ", tables.J1939DWordItems, DWordItemCount + 1,
                     [](uint32_t value) { return static_cast<int32_t>(value); });
}

std::vector<std::string> SelfTestDump(const LiveTables& tables) {
    const TestModeInfo& info = tables.Test_Mode_Info;
    return {
        "Self Test Mode => ",
        info.Rcv ? "Test_Mode_Info.Rcv = true" : "Test_Mode_Info.Rcv = false",
        "Test No = " + std::to_string(info.TestNo),
        "D1      = " + std::to_string(info.D1),
        "D2      = " + std::to_string(info.D2),
    };
}

} // namespace vx30
