#pragma once

#include "protocol/LinkAddress.h"
#include "protocol/ProtocolConstants.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

// The cover picture as the controller stores it: 160 blocks of 60 bytes.
using PictureBytes = uint8_t[PictureImageSize];

// ReadMemory request (code 32) for the two marker bytes at 0x06FE.
void BuildReadMemoryMarker(TxFrame& frame, const LinkAddress& address);

// ReadMemory request for picture block b (60 bytes at 0x0700 + 60 b). False,
// and the frame left as it was, when b is outside 0..159.
bool BuildReadMemoryBlock(TxFrame& frame, const LinkAddress& address, int32_t block);

// WriteMemory request (code 33) of picture block b with its 60 image bytes.
// False, and the frame left as it was, when b is outside 0..159.
bool BuildWriteMemoryBlock(TxFrame& frame, const LinkAddress& address, int32_t block,
                           const PictureBytes& picture);

// WriteMemory request of the two marker bytes: PictureMarkerUser after an
// upload, PictureMarkerBuiltIn to fall back to the built-in picture.
void BuildWriteMemoryMarker(TxFrame& frame, const LinkAddress& address, uint8_t first,
                            uint8_t second);

// Copies the 60 data bytes of a ReadMemory block reply into their place in
// the picture. Returns b + 1 (1..160), or 0 when the frame is no reply of a
// whole block inside the picture; then nothing is written.
int32_t DecodeReadMemoryBlock(const RxRing& ring, PictureBytes& picture);

// b + 1 of the block a WriteMemory reply confirms, or 0.
int32_t DecodeWriteMemoryBlock(const RxRing& ring);

// A whole ReadMemory reply of the two marker bytes, whatever they read.
bool IsMarkerReadReply(const RxRing& ring);

// A whole ReadMemory reply of two bytes reading 200, 115: the controller
// holds a user picture.
bool MarkerReadShowsUserPicture(const RxRing& ring);

// A whole WriteMemory reply confirming two bytes at 0x06FE.
bool MarkerWriteConfirmed(const RxRing& ring);

} // namespace vx30
