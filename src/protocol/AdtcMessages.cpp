#include "protocol/AdtcMessages.h"

#include "protocol/LiveTableOps.h"
#include "protocol/ReplyFields.h"
#include "protocol/TxFrameOps.h"

#include <algorithm>

namespace vx30 {

namespace {

bool IsRecordNumber(int32_t r) {
    return r >= 1 && r <= AdtcCapacity;
}

void MarkRecords(LiveTables& tables, int64_t first, int64_t last) {
    for (int64_t r = std::max<int64_t>(first, 1); r <= std::min<int64_t>(last, AdtcCapacity); ++r) {
        tables.AdtcList[r - 1].valid = 0;
    }
}

// Records the controller wrote anew since the newest one we hold. P22 is
// outside input: the range is clamped to the table's record numbers.
void MarkOverwrittenRecords(LiveTables& tables, int32_t p22) {
    if (p22 >= 1 && p22 < tables.ADTC_Pt && tables.ADTC_Pt <= AdtcCapacity) {
        // All 100 held and the newest one now below ours: the controller
        // went round the end of its records since. Left unmarked, those
        // records would never be read again, as the count stays at 100.
        MarkRecords(tables, int64_t{tables.ADTC_Pt} + 1, AdtcCapacity);
        MarkRecords(tables, 1, p22);
        return;
    }
    MarkRecords(tables, int64_t{tables.ADTC_Pt} + 1, p22);
}

} // namespace

AdtcSelection SelectAdtcRecords(LiveTables& tables) {
    const int32_t p22 = ParameterValue(tables, ParameterId::NewestAdtcRecord);
    const int32_t p23 = ParameterValue(tables, ParameterId::AdtcRecordCount);
    const int32_t p29 = ParameterValue(tables, ParameterId::AdtcAlert);

    if (tables.ADTC_Number == AdtcCapacity && tables.ADTC_Pt != p22) {
        MarkOverwrittenRecords(tables, p22);
        // Counted as missing now, so that the scan below asks for them. Left
        // at 100, only an alert's record would ever be read again, and the
        // others would stay empty for good.
        tables.ADTC_Number = CountValidAdtc(tables);
    }

    AdtcSelection selection;
    bool addAlert = true;
    if (tables.ADTC_Number != p23) {
        for (int32_t r = 1; r <= AdtcCapacity && r <= p23 && selection.Count < AdtcScanLimit; ++r) {
            if (!tables.AdtcList[r - 1].valid) {
                selection.Records[selection.Count++] = static_cast<uint8_t>(r);
            }
            if (r == p22) {
                addAlert = false;
            }
        }
    }
    if (p29 != 0 && addAlert) {
        selection.Records[selection.Count++] = static_cast<uint8_t>(p29 & 0xFF);
    }
    return selection;
}

int32_t BuildReadAdtc(TxFrame& frame, const LinkAddress& address, LiveTables& tables) {
    const AdtcSelection selection = SelectAdtcRecords(tables);
    if (selection.Count == 0) {
        return 0;
    }
    int32_t at = WriteRequestHeader(frame, address, FunctionCode::ReadAdtc);
    frame.Bytes[at++] = static_cast<uint8_t>(selection.Count);
    for (int32_t i = 0; i < selection.Count; ++i) {
        frame.Bytes[at++] = selection.Records[i];
    }
    FinishRequest(frame, at);
    return selection.Count;
}

bool DecodeReadAdtc(const RxRing& ring, LiveTables& tables) {
    if (!IsWholeReply(ring, FunctionCode::ReadAdtc)) {
        return false;
    }
    const int32_t p22 = ParameterValue(tables, ParameterId::NewestAdtcRecord);
    const int32_t groups = RingByte(ring, CountOffset);
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t at = CountOffset + 1 + g * AdtcGroupSize;
        const int32_t r = RingByte(ring, at);
        if (!IsRecordNumber(r)) {
            continue;
        }
        AdtcEntry& entry = tables.AdtcList[r - 1];
        entry.valid = 1;
        entry.record.LampStatus = RingByte(ring, at + 1);
        entry.record.Fmi = RingByte(ring, at + 2);
        entry.record.OccurrenceCount = RingByte(ring, at + 3);
        entry.record.Spn = RingDWord(ring, at + 4);
        entry.record.EngineHours = RingDWord(ring, at + 8);
        if (r == p22) {
            tables.ADTC_Pt = p22;
        }
    }
    tables.ADTC_Number = CountValidAdtc(tables);
    return true;
}

} // namespace vx30
