#pragma once

#include <string>
#include <vector>

namespace vx30 {

struct LiveTables;

// The diagnostics console's listings, one string per memo line. Entries are
// listed whatever their valid flags, the collecting entries of the J1939
// tables included; "R" (or "T " for trouble codes) marks a valid entry.

std::vector<std::string> AdtcListDump(const LiveTables& tables);      // "Show ADTC Message"
std::vector<std::string> ParameterListDump(const LiveTables& tables); // "Show Parameter List"
std::vector<std::string> ByteItemsDump(const LiveTables& tables);     // "Show J1939 Byte Item"
std::vector<std::string> WordItemsDump(const LiveTables& tables);     // "Show J1939 Word Item"
std::vector<std::string> DWordItemsDump(const LiveTables& tables);    // "Show J1939 DWord Item"
std::vector<std::string> SelfTestDump(const LiveTables& tables);      // "Show Self Test Info"

} // namespace vx30
