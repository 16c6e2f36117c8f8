#include "history/RecordSample.h"

#include <cstring>

namespace vx30 {

bool RecordSample(CurveRecord& record, const LiveTables& tables, int32_t second) {
    if (second < 0 || second >= SecondsPerDay) {
        return false;
    }
    record.Presence[second] = 1;
    for (int c = 0; c < CurveChannelCount; ++c) {
        record.ByteChannel[c][second] = tables.J1939ByteItems[RecordedByteEntries[c]].value;
        SetWordChannelValue(record, c, second, tables.J1939WordItems[RecordedWordEntries[c]].value);
    }
    return true;
}

void ClearLiveRecord(RecorderFields& recorder) {
    std::memset(recorder.LiveRecord.get(), 0, sizeof(CurveRecord));
}

} // namespace vx30
