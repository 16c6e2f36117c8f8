#include "events/TroubleCodeEvents.h"

#include "protocol/ProtocolConstants.h"

#include <algorithm>

namespace vx30 {

namespace {

OpenCode CodeOf(const AdtcRecord& record) {
    OpenCode code;
    code.Spn = record.Spn;
    code.Fmi = record.Fmi;
    code.LampStatus = record.LampStatus;
    code.Occurrences = record.OccurrenceCount;
    code.EngineHoursRaw = record.EngineHours;
    return code;
}

bool SameKey(const OpenCode& a, const OpenCode& b) {
    return a.Spn == b.Spn && a.Fmi == b.Fmi;
}

TroubleCodeChange Change(EventKind kind, const OpenCode& code) {
    return {kind, FieldsOf(code)};
}

} // namespace

bool operator==(const OpenCode& a, const OpenCode& b) {
    return a.Spn == b.Spn && a.Fmi == b.Fmi && a.LampStatus == b.LampStatus &&
           a.Occurrences == b.Occurrences && a.EngineHoursRaw == b.EngineHoursRaw;
}

bool KeyBefore(const OpenCode& a, const OpenCode& b) {
    return a.Spn != b.Spn ? a.Spn < b.Spn : a.Fmi < b.Fmi;
}

TroubleCodeFields FieldsOf(const OpenCode& code) {
    TroubleCodeFields fields;
    fields.Spn = code.Spn;
    fields.Fmi = code.Fmi;
    fields.LampStatus = code.LampStatus;
    fields.Occurrences = code.Occurrences;
    fields.EngineHoursRaw = code.EngineHoursRaw;
    return fields;
}

bool CompleteTroubleCodes(const LiveTables& tables, std::vector<OpenCode>& codes) {
    codes.clear();
    const ParameterEntry& newestEntry = tables.ParameterList[ParameterId::NewestAdtcRecord - 1];
    const ParameterEntry& countEntry = tables.ParameterList[ParameterId::AdtcRecordCount - 1];
    if (!newestEntry.valid || !countEntry.valid || countEntry.value < 0) {
        return false;
    }
    const int32_t held = std::min(countEntry.value, AdtcCapacity);
    for (int32_t r = 1; r <= held; ++r) {
        if (!tables.AdtcList[r - 1].valid) {
            return false;
        }
    }
    const int32_t newest = newestEntry.value >= 1 && newestEntry.value <= AdtcCapacity
                               ? newestEntry.value
                               : AdtcCapacity;
    // Newest first, so that the stable sort keeps each key's newest record first.
    for (int32_t age = 0; age < AdtcCapacity; ++age) {
        const int32_t r = (newest - 1 - age + AdtcCapacity) % AdtcCapacity + 1;
        if (r <= held) {
            codes.push_back(CodeOf(tables.AdtcList[r - 1].record));
        }
    }
    std::stable_sort(codes.begin(), codes.end(), KeyBefore);
    codes.erase(std::unique(codes.begin(), codes.end(), SameKey), codes.end());
    return true;
}

std::vector<TroubleCodeChange> TroubleCodeChanges(const std::vector<OpenCode>& open,
                                                  const std::vector<OpenCode>& now) {
    std::vector<TroubleCodeChange> changes;
    auto was = open.begin();
    auto is = now.begin();
    while (was != open.end() || is != now.end()) {
        if (is == now.end() || (was != open.end() && KeyBefore(*was, *is))) {
            changes.push_back(Change(EventKind::CodeCleared, *was++));
        } else if (was == open.end() || KeyBefore(*is, *was)) {
            changes.push_back(Change(EventKind::CodeAppeared, *is++));
        } else {
            if (was->Occurrences != is->Occurrences) {
                TroubleCodeChange change = Change(EventKind::CodeCountChanged, *is);
                change.Code.PreviousOccurrences = was->Occurrences;
                changes.push_back(change);
            }
            ++was;
            ++is;
        }
    }
    return changes;
}

} // namespace vx30
