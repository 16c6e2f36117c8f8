#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx30 {

// What a snapshot file says it is, and the newest layout this program
// reads. The desktop program and vx30ctl write and read the same files.
inline constexpr const char* SnapshotFormatName = "vx30-parameters";
inline constexpr int64_t SnapshotFormatVersion = 1;

// The model of a controller: the first four characters of its bar code,
// which name the product ("VX30" of "VX3024060017"). A snapshot is only
// loaded into a controller of its own model.
std::string SnapshotModelOf(const std::string& barCode);

// One parameter of a snapshot: its ID (1..32), a name for people, the value
// the controller holds (raw) and what the settings window shows for it.
struct SnapshotParameter {
    int32_t Id = 0;
    std::string Name;
    int32_t Raw = 0;
    std::string Shown;
};

// A saved set of display parameters, as the desktop program and vx30ctl
// write and read it:
//   {"snapshot":"vx30-parameters","version":1,"model":"VX30",
//    "barcode":"VX3024060017","firmware":"V1.2",
//    "time":"2026-12-16T19:30:12.345+01:00",
//    "parameters":[{"id":1,"name":"LCD Brightness","raw":8,"shown":"80 %"},..]}
// Readers go by ID; names and shown texts are there for people and for a
// diff by name.
struct ParameterSnapshot {
    std::string Model;
    std::string BarCode;
    std::string Firmware;
    std::string Time; // ISO 8601 with the local offset
    std::vector<SnapshotParameter> Parameters;
};

// The snapshot as JSON text, two spaces an indent, ending in a newline.
std::string ParameterSnapshotJson(const ParameterSnapshot& snapshot);

// Reads a snapshot. False, with a reason for people, for text that is not
// JSON or no snapshot, one of a newer version, a field missing or of another type, an ID
// outside 1..32 or given twice, a raw value that is not a whole number of 32 bits. The model is
// read as it stands; whether it fits is the caller's question.
bool ReadParameterSnapshot(std::string_view text, ParameterSnapshot& snapshot, std::string& error);

} // namespace vx30
