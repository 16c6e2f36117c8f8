/*
 * Builds the three J1939 item requests from the fixed SPN lists and decodes their replies into the
 * live tables. One template writes the header, the list length and each SPN as a word, then
 * FinishRequest closes the frame. Another walks a reply's (SPN, value) groups, maps each SPN to
 * its list position with EntryOf, and stores the value through the reader that the public decoder
 * passes in (RingByte, RingWord or RingDWord). Replies are read in place at the ring's read
 * position, so a decoder must run before the caller consumes the frame.
 */
#include "protocol/ItemMessages.h"

#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyFields.h"
#include "protocol/TxFrameOps.h"

namespace vx30 {

namespace {

template <int N>
void BuildItemRequest(TxFrame& frame, const LinkAddress& address, uint8_t code,
                      const uint16_t (&spns)[N]) {
    // Checked at compile time: for the byte list, 4 + 1 + 2 × 35 + 2 = 77 bytes must fit
    // TxFrameCapacity.
    static_assert(HeaderSize + 1 + 2 * N + CrcSize <= TxFrameCapacity, "list fits a frame");
    int32_t at = WriteRequestHeader(frame, address, code);
    // The list length goes out as one byte; N is at most 35 for these lists.
    frame.Bytes[at++] = static_cast<uint8_t>(N);
    for (uint16_t spn : spns) {
        PutWord(&frame.Bytes[at], spn);
        at += 2;
    }
    FinishRequest(frame, at);
}

// Entry index of a SPN: its list position, or N (the collecting entry).
template <int N> int32_t EntryOf(const uint16_t (&spns)[N], uint16_t spn) {
    // Linear search; the first matching position wins.
    for (int32_t i = 0; i < N; ++i) {
        if (spns[i] == spn) {
            return i;
        }
    }
    // N is the extra last entry of each table (count + 1 entries), so an unlisted SPN is stored
    // there instead of being dropped, and a later unlisted SPN in the same reply overwrites it.
    return N;
}

template <int N, typename Entry, typename ReadValue>
bool DecodeItems(const RxRing& ring, uint8_t code, int32_t groupSize, const uint16_t (&spns)[N],
                 Entry (&entries)[N + 1], ReadValue readValue) {
    if (!IsWholeReply(ring, code)) {
        return false;
    }
    // The count byte is taken as sent. The third word group (g = 2) starts at 4 + 1 + 2 × 4 = 13.
    const int32_t groups = RingByte(ring, CountOffset);
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t at = CountOffset + 1 + g * groupSize;
        Entry& entry = entries[EntryOf(spns, RingWord(ring, at))];
        // The collecting entry gets its flag set too, but the completeness checks stop before it.
        entry.valid = 1;
        entry.value = readValue(ring, at + 2);
    }
    return true;
}

} // namespace

void BuildReadByteItems(TxFrame& frame, const LinkAddress& address) {
    BuildItemRequest(frame, address, FunctionCode::ReadByteItems, ByteItemSpns);
}

void BuildReadWordItems(TxFrame& frame, const LinkAddress& address) {
    BuildItemRequest(frame, address, FunctionCode::ReadWordItems, WordItemSpns);
}

void BuildReadDWordItems(TxFrame& frame, const LinkAddress& address) {
    BuildItemRequest(frame, address, FunctionCode::ReadDWordItems, DWordItemSpns);
}

// Each decoder pairs a list, a group size and a reader of the same width; any mismatch would shift
// every group after the first.
bool DecodeReadByteItems(const RxRing& ring, LiveTables& tables) {
    return DecodeItems(ring, FunctionCode::ReadByteItems, ByteItemGroupSize, ByteItemSpns,
                       tables.J1939ByteItems, RingByte);
}

bool DecodeReadWordItems(const RxRing& ring, LiveTables& tables) {
    return DecodeItems(ring, FunctionCode::ReadWordItems, WordItemGroupSize, WordItemSpns,
                       tables.J1939WordItems, RingWord);
}

bool DecodeReadDWordItems(const RxRing& ring, LiveTables& tables) {
    return DecodeItems(ring, FunctionCode::ReadDWordItems, DWordItemGroupSize, DWordItemSpns,
                       tables.J1939DWordItems, RingDWord);
}

} // namespace vx30
