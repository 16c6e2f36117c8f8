#pragma once

#include "protocol/LinkAddress.h"
#include "protocol/LiveTables.h"
#include "protocol/ProtocolConstants.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

// Record numbers a ReadAdtc request asks for, in request order.
struct AdtcSelection {
    int32_t Count = 0;
    uint8_t Records[AdtcRequestLimit] = {};
};

// Chooses the records to ask for from ParameterList (P22 newest record, P23
// records held, P29 alert) and AdtcList: up to 20 missing records from 1
// upward, then the alert's record unless the scan already passed the newest
// record. When all 100 records are held and the controller has written new
// ones since (after ADTC_Pt up to P22, round the end of the 100 when P22 is
// below ADTC_Pt), those are first marked not valid and ADTC_Number counts
// them out, so that they are asked for.
AdtcSelection SelectAdtcRecords(LiveTables& tables);

// ReadAdtc request (code 38) for the selected records. Returns k; 0 means
// nothing to ask for and the frame is left as it was.
int32_t BuildReadAdtc(TxFrame& frame, const LinkAddress& address, LiveTables& tables);

// Stores each record of a ReadAdtc reply in AdtcList (record r in entry
// r - 1) and sets its flag; a group naming a record outside 1..100 is
// skipped. ADTC_Pt follows P22 when that record arrives; ADTC_Number counts
// the valid entries afterwards. False when the frame at the read position is
// not a whole ReadAdtc reply.
bool DecodeReadAdtc(const RxRing& ring, LiveTables& tables);

} // namespace vx30
