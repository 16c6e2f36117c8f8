/*
 * Builds and decodes the memory messages that move the cover picture between a PictureBytes buffer
 * and the controller. The picture occupies 160 fixed blocks from 0x0700, plus a two-byte marker at
 * 0x06FE. Every request shares one field layout (count, 16-bit address, two zero bytes), and
 * replies carry the count and address again, which the decoders use to place data and confirm
 * blocks. Block numbers are returned as b + 1 so that 0 can mean no usable reply.
 */
#include "protocol/PictureMessages.h"

#include "protocol/ReplyFields.h"
#include "protocol/TxFrameOps.h"

#include <cstring>

namespace vx30 {

namespace {

// Both builders and the reply decoding use this range check, so a block index outside 0..159 never
// addresses the picture buffer.
bool IsPictureBlock(int32_t block) {
    return block >= 0 && block < PictureBlockCount;
}

uint16_t BlockAddress(int32_t block) {
    // The last block, 159, starts at 1792 + 60 × 159 = 11332, well inside 16 bits, so the cast
    // does not wrap for any valid block.
    return static_cast<uint16_t>(PictureBlockAddress + PictureBlockSize * block);
}

// Writes count, address and the two zero bytes; returns the offset after them.
int32_t WriteMemoryFields(TxFrame& frame, const LinkAddress& address, uint8_t code, uint8_t count,
                          uint16_t memoryAddress) {
    int32_t at = WriteRequestHeader(frame, address, code);
    frame.Bytes[at++] = count;
    PutWord(&frame.Bytes[at], memoryAddress);
    at += 2;
    // Requests always send these two bytes as zero. A reply places its data after the same fields,
    // hence MemoryReplyDataOffset 9 (4 header + 1 count + 2 address + 2).
    frame.Bytes[at++] = 0;
    frame.Bytes[at++] = 0;
    return at;
}

// Block number + 1 named by a memory reply of a whole block, or 0. An address
// below the picture is refused outright: dividing its negative offset toward
// zero would otherwise land on block 0.
int32_t ReplyBlock(const RxRing& ring) {
    // A marker reply (count 2), or a reply of any other size, is not a block reply.
    if (RingByte(ring, CountOffset) != PictureBlockSize) {
        return 0;
    }
    // The address comes from the reply itself, not from the request, so the data lands in the
    // block the reply names.
    const int32_t memoryAddress = RingWord(ring, 5);
    if (memoryAddress < PictureBlockAddress) {
        return 0;
    }
    // Example: address 1912 gives (1912 - 1792) / 60 = 2, so the result is 3. An address off a
    // block boundary rounds down to the block it falls in; one past the picture yields a block of
    // 160 or more and is refused.
    const int32_t block = (memoryAddress - PictureBlockAddress) / PictureBlockSize;
    return IsPictureBlock(block) ? block + 1 : 0;
}

bool IsMarkerReply(const RxRing& ring) {
    return RingByte(ring, CountOffset) == PictureMarkerSize;
}

} // namespace

void BuildReadMemoryMarker(TxFrame& frame, const LinkAddress& address) {
    FinishRequest(frame, WriteMemoryFields(frame, address, FunctionCode::ReadMemory,
                                           PictureMarkerSize, PictureMarkerAddress));
}

bool BuildReadMemoryBlock(TxFrame& frame, const LinkAddress& address, int32_t block) {
    if (!IsPictureBlock(block)) {
        return false;
    }
    FinishRequest(frame, WriteMemoryFields(frame, address, FunctionCode::ReadMemory,
                                           PictureBlockSize, BlockAddress(block)));
    return true;
}

bool BuildWriteMemoryBlock(TxFrame& frame, const LinkAddress& address, int32_t block,
                           const PictureBytes& picture) {
    if (!IsPictureBlock(block)) {
        return false;
    }
    const int32_t at = WriteMemoryFields(frame, address, FunctionCode::WriteMemory,
                                         PictureBlockSize, BlockAddress(block));
    // Copies picture bytes 60 b through 60 b + 59 right after the fields.
    std::memcpy(&frame.Bytes[at], &picture[PictureBlockSize * block], PictureBlockSize);
    FinishRequest(frame, at + PictureBlockSize);
    return true;
}

void BuildWriteMemoryMarker(TxFrame& frame, const LinkAddress& address, uint8_t first,
                            uint8_t second) {
    int32_t at = WriteMemoryFields(frame, address, FunctionCode::WriteMemory, PictureMarkerSize,
                                   PictureMarkerAddress);
    frame.Bytes[at++] = first;
    frame.Bytes[at++] = second;
    FinishRequest(frame, at);
}

int32_t DecodeReadMemoryBlock(const RxRing& ring, PictureBytes& picture) {
    if (!IsWholeReply(ring, FunctionCode::ReadMemory)) {
        return 0;
    }
    const int32_t result = ReplyBlock(ring);
    if (result == 0) {
        return 0;
    }
    // result - 1 is the block number taken from the reply's own address.
    uint8_t* destination = &picture[PictureBlockSize * (result - 1)];
    for (int32_t i = 0; i < PictureBlockSize; ++i) {
        // Each data byte is read through RingByte at its offset from the frame start.
        destination[i] = RingByte(ring, MemoryReplyDataOffset + i);
    }
    return result;
}

int32_t DecodeWriteMemoryBlock(const RxRing& ring) {
    if (!IsWholeReply(ring, FunctionCode::WriteMemory)) {
        return 0;
    }
    // Confirmation follows the count and address in the reply, the same way as for reads.
    return ReplyBlock(ring);
}

bool IsMarkerReadReply(const RxRing& ring) {
    // Checks the count and address but not the data, so it tells a marker reply from a block reply
    // whatever the marker holds.
    return IsWholeReply(ring, FunctionCode::ReadMemory) && IsMarkerReply(ring) &&
           RingWord(ring, 5) == PictureMarkerAddress;
}

bool MarkerReadShowsUserPicture(const RxRing& ring) {
    // Checks the count and the two data bytes; the address is not compared here.
    return IsWholeReply(ring, FunctionCode::ReadMemory) && IsMarkerReply(ring) &&
           RingByte(ring, MemoryReplyDataOffset) == PictureMarkerUser[0] &&
           RingByte(ring, MemoryReplyDataOffset + 1) == PictureMarkerUser[1];
}

bool MarkerWriteConfirmed(const RxRing& ring) {
    // A write reply is checked on its count and address only; no data is compared.
    return IsWholeReply(ring, FunctionCode::WriteMemory) && IsMarkerReply(ring) &&
           RingWord(ring, 5) == PictureMarkerAddress;
}

} // namespace vx30
