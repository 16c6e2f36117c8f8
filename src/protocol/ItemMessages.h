#pragma once

#include "protocol/LinkAddress.h"
#include "protocol/LiveTables.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

namespace vx30 {

// Requests for the J1939 values (codes 34, 35, 36) with the fixed SPN lists.
void BuildReadByteItems(TxFrame& frame, const LinkAddress& address);
void BuildReadWordItems(TxFrame& frame, const LinkAddress& address);
void BuildReadDWordItems(TxFrame& frame, const LinkAddress& address);

// Store each (SPN, value) group in the entry of its SPN's list position and
// set its flag; an SPN outside the list goes to the table's last, collecting
// entry. False when the frame at the read position is not a whole reply of
// that code.
bool DecodeReadByteItems(const RxRing& ring, LiveTables& tables);
bool DecodeReadWordItems(const RxRing& ring, LiveTables& tables);
bool DecodeReadDWordItems(const RxRing& ring, LiveTables& tables);

} // namespace vx30
