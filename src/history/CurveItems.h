#pragma once

#include "history/CurveRecord.h"

#include <cstdint>
#include <optional>

namespace vx30 {

constexpr int CurveItemCount = 8;
constexpr int TimeWindowCount = 7;

enum class CurveChannelKind { Byte, Word };

// One of the eight values the curve page can draw. Engineering value =
// raw x Scale + Offset; raw values above RawLimit are the J1939 error and
// not-available codes.
struct CurveItemInfo {
    CurveChannelKind Kind;
    int Channel; // 0..3 within the kind
    double Scale;
    double Offset;
    const char* Unit; // UTF-8, never translated
    int16_t ValueMinimum;
    int16_t ValueMaximum;
    int16_t ValueDivisions;
    int ButtonPicture; // index in the 24-pixel image list
    int ItemRow;       // row of the item list grid that names the item
    uint32_t RawLimit;
};

struct TimeWindowInfo {
    const char* Text; // entry of the time-scale drop-down list
    int32_t Minutes;  // also the scroll bar's page size
    int16_t TimeDivisions;
};

// item 1..8; 0 is taken as 1 and anything above 8 as 8.
int ClampCurveItem(int item);
const CurveItemInfo& CurveItem(int item);

// index 0..6; the caller checks the range (IsTimeWindowIndex).
bool IsTimeWindowIndex(int index);
const TimeWindowInfo& TimeWindow(int index);

// The stored raw value of the item's channel at slot; 0 for a slot outside the day.
uint32_t CurveRawValue(int item, const CurveRecord& record, int32_t slot);

// raw converted with the item's J1939 resolution and offset, whatever the raw
// value is (the graph draws not-available codes too).
double CurveEngineeringValue(int item, uint32_t raw);

// The engineering value recorded at slot, or no value when the second holds
// no sample, lies outside the day, or holds a J1939 error or not-available code.
std::optional<double> CurveItemValue(int item, const CurveRecord& record, int32_t slot);

} // namespace vx30
