/*
 * Builds and decodes the parameter messages: reads by ID list, writes of changed settings, and the
 * count that a write reply reports. A constant table ties each writable ID to its
 * ParameterSettings member through a member pointer. BuildWriteParameters and CandidateSetting
 * both walk this table, and compile-time checks keep it in step with WriteCandidateIds and the
 * transmit frame size. Decoding reads the reply in place and fills ParameterList, and
 * BuildWriteParameters compares settings against those values to pick what to send.
 */
#include "protocol/ParameterMessages.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyFields.h"
#include "protocol/TxFrameOps.h"

namespace vx30 {

namespace {

// Pairs a parameter ID with the settings field that supplies its value; setting is a pointer to
// member, applied as settings.*setting.
struct WriteCandidate {
    uint8_t id;
    int32_t ParameterSettings::*setting;
};

constexpr WriteCandidate WriteCandidates[WriteCandidateCount] = {
    {1, &ParameterSettings::LCDBrightness},
    {2, &ParameterSettings::FuelTank},
    {3, &ParameterSettings::ServiceHour},
    {5, &ParameterSettings::BeepOnOff},
    {6, &ParameterSettings::SpeedUnit},
    {7, &ParameterSettings::DistanceUnit},
    {8, &ParameterSettings::PressureUnit},
    {9, &ParameterSettings::VolumeUnit},
    {10, &ParameterSettings::TemperatureUnit},
    {11, &ParameterSettings::LanguageSelectSetting},
    {12, &ParameterSettings::QuadAdjust},
    {13, &ParameterSettings::MaxRPM},
    {14, &ParameterSettings::MaxSpeed},
    {15, &ParameterSettings::RecordGraphicTimeRange},
    {30, &ParameterSettings::J1939_Device_Address},
    {31, &ParameterSettings::J1939_Request},
    {32, &ParameterSettings::J1939_Request_Time},
};

// Evaluated at compile time, so a reordered or added entry fails the build rather than sending a
// value under the wrong ID.
constexpr bool CandidatesFollowTheIdList() {
    for (int32_t i = 0; i < WriteCandidateCount; ++i) {
        if (WriteCandidates[i].id != WriteCandidateIds[i]) {
            return false;
        }
    }
    return true;
}
static_assert(CandidatesFollowTheIdList(), "one setting per write candidate, in list order");
// 17 groups of 5 bytes: at most 4 + 1 + 85 + 2 = 92 bytes.
static_assert(HeaderSize + 1 + ParameterGroupSize * WriteCandidateCount + CrcSize <=
                  TxFrameCapacity,
              "a write of every candidate fits the transmit frame");

} // namespace

bool BuildReadParameters(TxFrame& frame, const LinkAddress& address, const uint8_t* ids,
                         int32_t count) {
    // The count byte holds at most 255. Returning before WriteRequestHeader leaves the frame
    // untouched.
    if (count < 0 || count > MaxReadParameterIds || (count > 0 && ids == nullptr)) {
        return false;
    }
    int32_t at = WriteRequestHeader(frame, address, FunctionCode::ReadParameters);
    frame.Bytes[at++] = static_cast<uint8_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        frame.Bytes[at++] = ids[i];
    }
    FinishRequest(frame, at);
    return true;
}

bool DecodeReadParameters(const RxRing& ring, LiveTables& tables) {
    if (!IsWholeReply(ring, FunctionCode::ReadParameters)) {
        return false;
    }
    const int32_t groups = RingByte(ring, CountOffset);
    for (int32_t g = 0; g < groups; ++g) {
        // Group g starts after the count byte, ID first and the 32-bit value after it; the second
        // group (g = 1) starts at 4 + 1 + 5 = 10.
        const int32_t at = CountOffset + 1 + g * ParameterGroupSize;
        const uint8_t id = RingByte(ring, at);
        // A group with an out-of-range ID is skipped, but the groups after it are still read at
        // their fixed offsets.
        if (id < 1 || id > ParameterCount) {
            continue;
        }
        ParameterEntry& entry = tables.ParameterList[id - 1];
        entry.valid = 1;
        // Stored as signed, matching the int32_t settings it is compared with.
        entry.value = static_cast<int32_t>(RingDWord(ring, at + 1));
    }
    return true;
}

int32_t BuildWriteParameters(TxFrame& frame, const LinkAddress& address,
                             const ParameterSettings& settings, const LiveTables& tables) {
    // The count byte is left unwritten here and filled once k is known.
    const int32_t countAt = WriteRequestHeader(frame, address, FunctionCode::WriteParameters);
    int32_t at = countAt + 1;
    int32_t k = 0;
    for (const WriteCandidate& candidate : WriteCandidates) {
        const int32_t value = settings.*candidate.setting;
        // Only changed values go out. For example, MaxRPM 8000 in the settings against 7000 in
        // ParameterList sends ID 13, while a matching value is skipped. A parameter never read
        // still holds 0, so any non-zero setting for it differs.
        if (value == tables.ParameterList[candidate.id - 1].value) {
            continue;
        }
        frame.Bytes[at] = candidate.id;
        PutDWord(&frame.Bytes[at + 1], static_cast<uint32_t>(value));
        at += ParameterGroupSize;
        ++k;
    }
    if (k == 0) {
        // Length 0 tells the caller there is nothing to send; the header bytes already written
        // stay in Bytes.
        frame.Length = 0;
        return 0;
    }
    frame.Bytes[countAt] = static_cast<uint8_t>(k);
    FinishRequest(frame, at);
    return k;
}

// Linear search over the 17 entries; value is written only on a match.
bool CandidateSetting(const ParameterSettings& settings, uint8_t id, int32_t& value) {
    for (const WriteCandidate& candidate : WriteCandidates) {
        if (candidate.id == id) {
            value = settings.*candidate.setting;
            return true;
        }
    }
    return false;
}

int32_t WriteParametersTaken(const RxRing& ring) {
    if (!IsWholeReply(ring, FunctionCode::WriteParameters)) {
        return -1;
    }
    // Read as an unsigned byte, so a whole reply gives 0..255 and never collides with -1.
    return RingByte(ring, CountOffset);
}

} // namespace vx30
