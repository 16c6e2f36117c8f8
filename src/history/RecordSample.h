#pragma once

#include "history/CurveRecord.h"
#include "history/RecorderFields.h"
#include "protocol/LiveTables.h"

#include <cstdint>

namespace vx30 {

// Live-table entries the eight channels copy (value field only, valid flag
// not looked at).
constexpr int RecordedByteEntries[CurveChannelCount] = {17, 10, 11, 12}; // SPN 110, 100, 102, 105
constexpr int RecordedWordEntries[CurveChannelCount] = {15, 3, 7, 12};   // SPN 190, 158, 168, 183

// Stores the eight values of the live tables at slot second and marks it
// present. A second outside 0..86399 is ignored; the result says whether the
// sample was stored.
bool RecordSample(CurveRecord& record, const LiveTables& tables, int32_t second);

// Sets every byte of the live record to 0.
void ClearLiveRecord(RecorderFields& recorder);

} // namespace vx30
