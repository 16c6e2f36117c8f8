#pragma once

#include "protocol/LinkAddress.h"
#include "protocol/LiveTables.h"
#include "protocol/ParameterSettings.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstddef>
#include <cstdint>

namespace vx30 {

constexpr int32_t MaxReadParameterIds = 255;

// ReadParameters request (code 30) for count IDs in list order. False, and
// the frame left as it was, when count is outside 0..255.
bool BuildReadParameters(TxFrame& frame, const LinkAddress& address, const uint8_t* ids,
                         int32_t count);

template <size_t N>
bool BuildReadParameters(TxFrame& frame, const LinkAddress& address, const uint8_t (&ids)[N]) {
    return BuildReadParameters(frame, address, ids, static_cast<int32_t>(N));
}

// Stores each (ID, value) group of a ReadParameters reply and sets its flag.
// A group naming an ID outside 1..32 is skipped. False when the frame at the
// read position is not a whole ReadParameters reply.
bool DecodeReadParameters(const RxRing& ring, LiveTables& tables);

// WriteParameters request (code 31) with every write candidate whose setting
// differs from ParameterList, in candidate order. Returns k, the number of
// parameters in the frame; 0 means nothing differs and the frame is emptied
// (length 0), so nothing goes out.
int32_t BuildWriteParameters(TxFrame& frame, const LinkAddress& address,
                             const ParameterSettings& settings, const LiveTables& tables);

// The setting a write candidate (one of WriteCandidateIds) sends; false for
// any other ID.
bool CandidateSetting(const ParameterSettings& settings, uint8_t id, int32_t& value);

// How many parameters the controller says it took (byte 4 of a whole
// WriteParameters reply); -1 when the frame is no such reply.
int32_t WriteParametersTaken(const RxRing& ring);

} // namespace vx30
