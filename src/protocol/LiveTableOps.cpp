/*
 * Clears and checks the valid flags of the live tables that the message decoders fill. A caller
 * clears flags before a request and checks the set afterwards to learn whether every expected
 * value arrived. Values are kept, except by ClearLiveTables and DropAllAdtcRecords. ParameterList
 * is indexed by ID minus one throughout.
 */
#include "protocol/LiveTableOps.h"

#include "protocol/ProtocolConstants.h"

namespace vx30 {

namespace {

template <typename Entry, int N> void ClearFlags(Entry (&entries)[N]) {
    for (Entry& entry : entries) {
        entry.valid = 0;
    }
}

// Checks only the first count entries, so the collecting entry at index count is left out.
template <typename Entry> bool AllValid(const Entry* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (!entries[i].valid) {
            return false;
        }
    }
    return true;
}

} // namespace

void ClearLiveTables(LiveTables& tables) {
    // Assigning a default-constructed LiveTables resets every field to its member initialiser,
    // including the ADTC counters and the test mode info.
    tables = LiveTables{};
}

void ClearParameterFlags(LiveTables& tables) {
    ClearFlags(tables.ParameterList);
}

void ClearPollParameterFlags(LiveTables& tables) {
    for (uint8_t id : PollParameterIds) {
        // IDs 22, 23 and 29 map to entries 21, 22 and 28.
        tables.ParameterList[id - 1].valid = 0;
    }
}

void ClearByteItemFlags(LiveTables& tables) {
    ClearFlags(tables.J1939ByteItems);
}

void ClearWordItemFlags(LiveTables& tables) {
    ClearFlags(tables.J1939WordItems);
}

void ClearDWordItemFlags(LiveTables& tables) {
    ClearFlags(tables.J1939DWordItems);
}

void ClearTestModeReceived(LiveTables& tables) {
    tables.Test_Mode_Info.Rcv = 0;
}

bool AllParametersValid(const LiveTables& tables) {
    // ParameterList has no collecting entry, so all 32 are checked.
    return AllValid(tables.ParameterList, ParameterCount);
}

bool PollParametersValid(const LiveTables& tables) {
    for (uint8_t id : PollParameterIds) {
        if (!tables.ParameterList[id - 1].valid) {
            return false;
        }
    }
    return true;
}

bool ByteItemsComplete(const LiveTables& tables) {
    return AllValid(tables.J1939ByteItems, ByteItemCount);
}

bool WordItemsComplete(const LiveTables& tables) {
    return AllValid(tables.J1939WordItems, WordItemCount);
}

bool DWordItemsComplete(const LiveTables& tables) {
    return AllValid(tables.J1939DWordItems, DWordItemCount);
}

void DropAllAdtcRecords(LiveTables& tables) {
    tables.ADTC_Number = 0;
    tables.ADTC_Pt = 0;
    for (AdtcEntry& entry : tables.AdtcList) {
        entry = AdtcEntry{};
    }
}

// Counts flags across all 100 entries; ADTC_Number is not consulted.
int32_t CountValidAdtc(const LiveTables& tables) {
    int32_t count = 0;
    for (const AdtcEntry& entry : tables.AdtcList) {
        count += entry.valid ? 1 : 0;
    }
    return count;
}

int32_t ParameterValue(const LiveTables& tables, uint8_t id) {
    // Without this check ID 0 would index entry -1. A returned 0 cannot be told apart from a
    // stored value of 0.
    if (id < 1 || id > ParameterCount) {
        return 0;
    }
    return tables.ParameterList[id - 1].value;
}

} // namespace vx30
