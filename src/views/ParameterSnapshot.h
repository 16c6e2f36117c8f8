#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx30 {

// The model a snapshot of this program's controller names. A snapshot of
// any other model is refused before any of its values is looked at.
inline constexpr const char* SnapshotModel = "VX-30";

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
//   {"bar_code":"VX3024060017","firmware":"V1.2","model":"VX-30",
//    "time":"2026-12-16T19:30:12.345+01:00",
//    "parameters":[{"id":1,"name":"LCD Brightness","raw":8,"shown":"80 %"},..]}
// Readers go by ID; names and shown texts are there for people and for a
// diff by name.
struct ParameterSnapshot {
    std::string BarCode;
    std::string Firmware;
    std::string Model = SnapshotModel;
    std::string Time; // ISO 8601 with the local offset
    std::vector<SnapshotParameter> Parameters;
};

// The snapshot as JSON text, two spaces an indent, ending in a newline.
std::string ParameterSnapshotJson(const ParameterSnapshot& snapshot);

// Reads a snapshot. False, with a reason for people, for text that is not
// JSON, a field missing or of another type, an ID outside 1..32 or given
// twice, a raw value that is not a whole number of 32 bits. The model is
// read as it stands; whether it fits is the caller's question.
bool ReadParameterSnapshot(std::string_view text, ParameterSnapshot& snapshot, std::string& error);

} // namespace vx30
