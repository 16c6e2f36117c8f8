// Arbitrary byte streams, delivered in arbitrary chunks, through the ring, the
// framing loop and every reply decoder, with the request builders that read
// what the decoders stored run in between, as the link does.
//
// Input: two bytes choose the ring's starting position; then chunks. A chunk
// byte below 0x80 is followed by (byte + 1) raw bytes. A chunk byte with the
// top bit set takes one more byte for a length of up to 1209 bytes, and the
// harness appends their CRC, so that replies of any content reach the
// decoders without the fuzzer having to find a CRC first.

#include "protocol/AdtcMessages.h"
#include "protocol/EchoMessage.h"
#include "protocol/FrameStep.h"
#include "protocol/ItemMessages.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ParameterMessages.h"
#include "protocol/PictureMessages.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TestModeMessage.h"
#include "serial/Crc16.h"
#include "serial/RxRingOps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace vx30;

struct Link {
    LinkAddress address;
    LiveTables tables;
    RxRing ring;
    TxFrame frame;
    ParameterSettings settings;
    uint8_t picture[PictureImageSize];
    int32_t DecodeStep = 0;
    uint8_t echo[2] = {0x12, 0x34};
    int32_t nextBlock = 0;
};

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void CheckInvariants(const Link& link) {
    const RxRing& ring = link.ring;
    Check(ring.Count >= 0 && ring.Count <= RxRingSize, "ring count in 0..2048");
    Check(ring.ReadPosition >= 0 && ring.ReadPosition < RxRingSize, "read position in range");
    Check(ring.WritePosition >= 0 && ring.WritePosition < RxRingSize, "write position in range");
    Check((ring.WritePosition - ring.ReadPosition - ring.Count) % RxRingSize == 0,
          "count matches the positions");
    Check(ring.FrameLength >= 0 && ring.FrameLength <= MaxReplyLength, "frame length in range");
    Check(link.DecodeStep >= DecodeSteps::Hunt && link.DecodeStep <= DecodeSteps::Body,
          "no complete reply left undispatched");
    Check(link.tables.ADTC_Number >= 0 && link.tables.ADTC_Number <= AdtcCapacity,
          "ADTC_Number in 0..100");
    // Marking overwritten records stale lowers the valid count until the next
    // reply recounts it; it never rises above ADTC_Number.
    Check(link.tables.ADTC_Number >= CountValidAdtc(link.tables),
          "ADTC_Number not below the valid records");
    Check(link.tables.ADTC_Pt >= 0 && link.tables.ADTC_Pt <= AdtcCapacity, "ADTC_Pt in 0..100");
    Check(link.frame.Length >= 0 && link.frame.Length <= TxFrameCapacity, "frame fits");
    if (link.frame.Length > 0) {
        // CRC-16/MODBUS over a frame with its own CRC appended is zero.
        Check(Crc16(link.frame.Bytes, static_cast<size_t>(link.frame.Length)) == 0,
              "request carries its CRC");
    }
}

// The link's dispatch by function code, with the builders that feed on the
// decoded values in between.
void Dispatch(Link& link) {
    const RxRing& ring = link.ring;
    switch (RingByte(ring, 1)) {
    case FunctionCode::Echo:
        if (EchoReplyMatches(ring, link.echo[0], link.echo[1])) {
            BuildEcho(link.frame, link.address, RingByte(ring, 5), RingByte(ring, 4));
        }
        break;
    case FunctionCode::ReadParameters:
        DecodeReadParameters(ring, link.tables);
        AllParametersValid(link.tables);
        if (PollParametersValid(link.tables) &&
            link.tables.ParameterList[ParameterId::NewestAdtcRecord - 1].value == 0 &&
            link.tables.ParameterList[ParameterId::AdtcRecordCount - 1].value == 0) {
            DropAllAdtcRecords(link.tables);
        }
        BuildWriteParameters(link.frame, link.address, link.settings, link.tables);
        BuildReadAdtc(link.frame, link.address, link.tables);
        break;
    case FunctionCode::WriteParameters:
        WriteParametersTaken(ring);
        ClearParameterFlags(link.tables);
        BuildReadParameters(link.frame, link.address, IdentityParameterIds);
        break;
    case FunctionCode::ReadMemory:
        if (MarkerReadShowsUserPicture(ring)) {
            link.nextBlock = 0;
        } else if (const int32_t next = DecodeReadMemoryBlock(ring, link.picture)) {
            link.nextBlock = next;
        }
        BuildReadMemoryBlock(link.frame, link.address, link.nextBlock);
        break;
    case FunctionCode::WriteMemory:
        if (MarkerWriteConfirmed(ring)) {
            link.nextBlock = 0;
            BuildWriteMemoryMarker(link.frame, link.address, PictureMarkerBuiltIn[0],
                                   PictureMarkerBuiltIn[1]);
        } else if (const int32_t next = DecodeWriteMemoryBlock(ring)) {
            link.nextBlock = next;
        }
        if (!BuildWriteMemoryBlock(link.frame, link.address, link.nextBlock, link.picture)) {
            BuildWriteMemoryMarker(link.frame, link.address, PictureMarkerUser[0],
                                   PictureMarkerUser[1]);
        }
        break;
    case FunctionCode::ReadByteItems:
        DecodeReadByteItems(ring, link.tables);
        ByteItemsComplete(link.tables);
        ClearWordItemFlags(link.tables);
        BuildReadWordItems(link.frame, link.address);
        break;
    case FunctionCode::ReadWordItems:
        DecodeReadWordItems(ring, link.tables);
        WordItemsComplete(link.tables);
        ClearDWordItemFlags(link.tables);
        BuildReadDWordItems(link.frame, link.address);
        break;
    case FunctionCode::ReadDWordItems:
        DecodeReadDWordItems(ring, link.tables);
        DWordItemsComplete(link.tables);
        BuildReadAdtc(link.frame, link.address, link.tables);
        break;
    case FunctionCode::TestMode:
        DecodeTestMode(ring, link.tables);
        BuildTestMode(link.frame, link.address, link.tables.Test_Mode_Info.D2);
        ClearTestModeReceived(link.tables);
        break;
    case FunctionCode::ReadAdtc:
        DecodeReadAdtc(ring, link.tables);
        BuildReadAdtc(link.frame, link.address, link.tables);
        break;
    case FunctionCode::Unsolicited:
        BuildReadMemoryMarker(link.frame, link.address);
        break;
    default:
        ClearByteItemFlags(link.tables);
        BuildReadByteItems(link.frame, link.address);
        break;
    }
}

void Receive(Link& link, const uint8_t* bytes, int32_t n) {
    RingAppend(link.ring, bytes, n);
    int guard = 0;
    while (FrameStep(link.DecodeStep, link.ring, link.address)) {
        if (link.DecodeStep == DecodeSteps::Complete) {
            Dispatch(link);
            RingConsumeFrame(link.ring);
            link.DecodeStep = DecodeSteps::Hunt;
        }
        // Each turn drops or consumes at least one byte.
        Check(++guard <= RxRingSize + 1, "framing loop ends");
    }
    CheckInvariants(link);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    static Link link;
    link = Link{};
    std::memset(link.picture, 0, sizeof link.picture);
    link.settings.SpeedUnit = 1;
    link.settings.MaxRPM = 3000;
    const int32_t start = ((data[0] << 8) | data[1]) % RxRingSize;
    link.ring.ReadPosition = link.ring.WritePosition = start;

    uint8_t withCrc[MaxReplyLength];
    size_t at = 2;
    while (at < size) {
        const uint8_t chunk = data[at++];
        if (chunk & 0x80) {
            if (at >= size) {
                break;
            }
            size_t n = (static_cast<size_t>(chunk & 0x7F) << 8 | data[at++]) % (MaxReplyLength - 1);
            n = n < size - at ? n : size - at;
            std::memcpy(withCrc, data + at, n);
            CrcAppend(withCrc, n);
            Receive(link, withCrc, static_cast<int32_t>(n + 2));
            at += n;
        } else {
            size_t n = static_cast<size_t>(chunk) + 1;
            n = n < size - at ? n : size - at;
            Receive(link, data + at, static_cast<int32_t>(n));
            at += n;
        }
    }
    return 0;
}
