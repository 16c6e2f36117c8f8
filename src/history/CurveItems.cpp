/*
 * Holds the fixed tables of the eight drawable items and seven time windows, and reads and
 * converts a day record's stored values for an item. Item numbers start at 1 and are clamped
 * wherever they index the table. Window indexes are not clamped, so callers check them with
 * IsTimeWindowIndex.
 */
#include "history/CurveItems.h"

namespace vx30 {

namespace {

// Highest raw value taken as a reading; CurveItemValue gives no value for anything above.
constexpr uint32_t ByteLimit = 250;
constexpr uint32_t WordLimit = 64255;

// Byte channels: 1 coolant, 2 oil pressure, 3 intake pressure, 4 intake
// temperature. Word channels: 1 engine speed, 2 keyswitch battery, 3 battery,
// 4 fuel rate.
const CurveItemInfo Items[CurveItemCount] = {
    {CurveChannelKind::Word, 0, 0.125, 0.0, "RPM", 0, 9000, 9, 1, 41, WordLimit},
    {CurveChannelKind::Byte, 0, 1.0, -40.0, "\u2103", -40, 210, 25, 18, 19, ByteLimit},
    {CurveChannelKind::Word, 1, 0.05, 0.0, "Vdc", 0, 60, 5, 15, 26, WordLimit},
    {CurveChannelKind::Word, 2, 0.05, 0.0, "Vdc", 0, 60, 5, 8, 30, WordLimit},
    {CurveChannelKind::Byte, 2, 2.0, 0.0, "kPa", 0, 500, 10, 9, 12, ByteLimit},
    {CurveChannelKind::Byte, 1, 4.0, 0.0, "kPa", 0, 1000, 10, 10, 11, ByteLimit},
    {CurveChannelKind::Byte, 3, 1.0, -40.0, "\u2103", -40, 210, 25, 11, 14, ByteLimit},
    {CurveChannelKind::Word, 3, 0.05, 0.0, "Litre/H", 0, 3500, 7, 3, 38, WordLimit},
};

const TimeWindowInfo Windows[TimeWindowCount] = {
    {"10 Mins", 10, 10},  {"15 Mins", 15, 15},  {"30 Mins", 30, 15},  {"1 Hour", 60, 15},
    {"2 Hours", 120, 12}, {"4 Hours", 240, 16}, {"8 Hours", 480, 16},
};

bool InDay(int32_t slot) {
    return slot >= 0 && slot < SecondsPerDay;
}

} // namespace

int ClampCurveItem(int item) {
    if (item < 1) {
        return 1;
    }
    return item > CurveItemCount ? CurveItemCount : item;
}

const CurveItemInfo& CurveItem(int item) {
    return Items[ClampCurveItem(item) - 1];
}

bool IsTimeWindowIndex(int index) {
    return index >= 0 && index < TimeWindowCount;
}

const TimeWindowInfo& TimeWindow(int index) {
    return Windows[index];
}

uint32_t CurveRawValue(int item, const CurveRecord& record, int32_t slot) {
    // Guards the array index: a slot outside 0..86399 reads 0.
    if (!InDay(slot)) {
        return 0;
    }
    const CurveItemInfo& info = CurveItem(item);
    // Byte channels are read directly; word channels are put together little-endian by
    // WordChannelValue.
    if (info.Kind == CurveChannelKind::Byte) {
        return record.ByteChannel[info.Channel][slot];
    }
    return WordChannelValue(record, info.Channel, slot);
}

double CurveEngineeringValue(int item, uint32_t raw) {
    const CurveItemInfo& info = CurveItem(item);
    // Engine speed raw 8000 x 0.125 gives 1000; coolant raw 100 x 1 - 40 gives 60.
    return static_cast<double>(raw) * info.Scale + info.Offset;
}

std::optional<double> CurveItemValue(int item, const CurveRecord& record, int32_t slot) {
    if (!InDay(slot) || record.Presence[slot] == 0) {
        return std::nullopt;
    }
    const uint32_t raw = CurveRawValue(item, record, slot);
    // A byte channel's 251 or a word channel's 64256 gives no value.
    if (raw > CurveItem(item).RawLimit) {
        return std::nullopt;
    }
    return CurveEngineeringValue(item, raw);
}

} // namespace vx30
