#pragma once

#include "protocol/ProtocolConstants.h"
#include "session/ProgramState.h"
#include "tool/LanguageChoice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx30::ctl {

// The controller's parameters saved to a file by `params read --out`, to
// compare (`params diff`) and restore (`params write --from`) later.
struct ParameterSnapshot {
    std::string Model; // the bar code's first four characters ("VX30")
    std::string BarCode;
    std::string Firmware;
    std::string Time; // when it was taken, ISO 8601 with the local offset
    // The raw value of each ID 1..32 (index ID - 1); none for an ID the file
    // does not hold.
    std::array<std::optional<int32_t>, ParameterCount> Values;
};

// The model of a controller: the first four characters of its bar code,
// which name the product ("VX30" of "VX3024060017").
std::string ModelOf(const std::string& barCode);

// The snapshot of what the connected controller reported, taken at time:
// a parameter the link has not read (its entry not valid) has no value.
ParameterSnapshot SnapshotOf(const ProgramState& state, const std::string& time);

// The first writable parameter the snapshot holds no value for; 0 when it
// holds them all. A file without one is refused when read.
int32_t FirstUnreadWritable(const ParameterSnapshot& snapshot);

// The file's text, indented JSON with a newline at the end:
//   {"snapshot":"vx30-parameters","version":1,"model":"VX30",
//    "barcode":"VX3024060017","firmware":"2.10","time":"...",
//    "parameters":[{"id":1,"name":"LCD Brightness","raw":8,"shown":"80 %",
//                   "unit":"","writable":true}, .. all 32]}
// Names come in the chosen language; "raw" is what counts when it is read.
std::string SnapshotFileText(const ParameterSnapshot& snapshot,
                             const tool::LanguageChoice& language);

// A snapshot from a file's text. Refused, with the reason: no JSON, not a
// snapshot, one of a newer version, an ID outside 1..32 or given twice, a
// value that is no whole number, a writable parameter missing or holding a
// value its control cannot (out of range).
bool ParseSnapshot(const std::string& text, ParameterSnapshot& snapshot, std::string& error);

// ParseSnapshot of the regular file at path; error names the file.
bool ReadSnapshotFile(const std::string& path, ParameterSnapshot& snapshot, std::string& error);

// A writable parameter that two snapshots hold differently.
struct ParameterDifference {
    int32_t Id = 0;
    int32_t From = 0;
    int32_t To = 0;
};

// The writable parameters (those a write sends) whose values differ from
// from to to, by ID. Identity and trouble-code parameters are no settings
// and are left out.
std::vector<ParameterDifference> SnapshotDifferences(const ParameterSnapshot& from,
                                                     const ParameterSnapshot& to);

// "  1  LCD Brightness: 80 % -> 30 %" with its newline, the values in
// shown form, the name in the chosen language.
std::string DifferenceLine(const ParameterDifference& difference,
                           const tool::LanguageChoice& language);

} // namespace vx30::ctl
