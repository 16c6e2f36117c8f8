#pragma once

#include "protocol/LiveTables.h"

#include <cstdint>

namespace vx30 {

// Every table entry back to zero with its flag cleared. The whole-program
// "clear all" also clears the live curve record; the link layer does that
// beside this call.
void ClearLiveTables(LiveTables& tables);

// Valid flags cleared before a request that refills them. Values stay, so a
// page that ignores the flags still shows the last value received.
void ClearParameterFlags(LiveTables& tables);     // all 32, before a full read
void ClearPollParameterFlags(LiveTables& tables); // IDs 22, 23, 29
void ClearByteItemFlags(LiveTables& tables);      // all 36
void ClearWordItemFlags(LiveTables& tables);      // all 25
void ClearDWordItemFlags(LiveTables& tables);     // all 6
void ClearTestModeReceived(LiveTables& tables);   // Test_Mode_Info.Rcv

// Completeness of a reply set; the collecting entries never count.
bool AllParametersValid(const LiveTables& tables);
bool PollParametersValid(const LiveTables& tables);
bool ByteItemsComplete(const LiveTables& tables);
bool WordItemsComplete(const LiveTables& tables);
bool DWordItemsComplete(const LiveTables& tables);

// The controller holds no records any more: forget ours.
void DropAllAdtcRecords(LiveTables& tables);

// Number of valid AdtcList entries.
int32_t CountValidAdtc(const LiveTables& tables);

// Value of the parameter with this ID (1..32); 0 for an ID outside the table.
int32_t ParameterValue(const LiveTables& tables, uint8_t id);

} // namespace vx30
