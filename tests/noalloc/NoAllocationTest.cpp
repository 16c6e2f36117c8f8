// The receive path (ring, framing, decoders) and the request builders run
// every 10 ms for as long as the link is up; they must never touch the heap.
// This binary replaces the global allocation functions with counting ones, so
// it is kept apart from the other tests.

#include "protocol/ReplyBytes.h"

#include "protocol/AdtcMessages.h"
#include "protocol/EchoMessage.h"
#include "protocol/FrameStep.h"
#include "protocol/ItemMessages.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ParameterMessages.h"
#include "protocol/PictureMessages.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TestModeMessage.h"
#include "session/ProgramState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};

void* CountedAllocation(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vx30 {
namespace {

using test::Bytes;

Bytes ItemReply(uint8_t code, const uint16_t* spns, int count, int valueBytes) {
    Bytes payload = {static_cast<uint8_t>(count)};
    for (int i = 0; i < count; ++i) {
        test::AppendWord(payload, spns[i]);
        for (int b = 0; b < valueBytes; ++b) {
            payload.push_back(static_cast<uint8_t>(i + b));
        }
    }
    return test::Reply(code, payload);
}

// One reply of every kind the link receives, in the order of a poll cycle
// with a picture download and a parameter write after it.
Bytes EveryReply() {
    Bytes stream;
    test::Append(stream, {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB});
    Bytes parameters = {32};
    for (int id = 1; id <= 32; ++id) {
        parameters.push_back(static_cast<uint8_t>(id));
        test::AppendDWord(parameters, id == 22 || id == 23 ? 30 : id == 29 ? 5 : id);
    }
    test::Append(stream, test::Reply(FunctionCode::ReadParameters, parameters));
    test::Append(stream, ItemReply(FunctionCode::ReadByteItems, ByteItemSpns, 35, 1));
    test::Append(stream, ItemReply(FunctionCode::ReadWordItems, WordItemSpns, 24, 2));
    test::Append(stream, ItemReply(FunctionCode::ReadDWordItems, DWordItemSpns, 5, 4));
    Bytes adtc = {20};
    for (int r = 1; r <= 20; ++r) {
        adtc.push_back(static_cast<uint8_t>(r));
        adtc.insert(adtc.end(), 11, static_cast<uint8_t>(r));
    }
    test::Append(stream, test::Reply(FunctionCode::ReadAdtc, adtc));
    test::Append(stream, test::Reply(FunctionCode::ReadMemory, {2, 0xFE, 0x06, 0, 0, 200, 115}));
    Bytes block = {60, 0x00, 0x07, 0, 0};
    block.insert(block.end(), 60, 0x3C);
    test::Append(stream, test::Reply(FunctionCode::ReadMemory, block));
    test::Append(stream, test::Reply(FunctionCode::WriteMemory, {60, 0x3C, 0x07, 0, 0}));
    test::Append(stream, test::Reply(FunctionCode::WriteMemory, {2, 0xFE, 0x06, 0, 0}));
    test::Append(stream, test::Reply(FunctionCode::TestMode, {1, 2, 0}));
    test::Append(stream, test::Reply(FunctionCode::WriteParameters, {3}));
    test::Append(stream, test::Reply(FunctionCode::Unsolicited, Bytes(121, 0)));
    return stream;
}

// What the link does with each complete reply, minus its state changes.
int Dispatch(ProgramState& state) {
    const RxRing& ring = state.RxRing;
    switch (RingByte(ring, 1)) {
    case FunctionCode::Echo:
        return EchoReplyMatches(ring, state.EchoBytes[0], state.EchoBytes[1]);
    case FunctionCode::ReadParameters:
        return DecodeReadParameters(ring, state) && AllParametersValid(state) &&
               PollParametersValid(state);
    case FunctionCode::WriteParameters:
        return WriteParametersTaken(ring) >= 0;
    case FunctionCode::ReadMemory:
        return MarkerReadShowsUserPicture(ring) || DecodeReadMemoryBlock(ring, state.CoverPicture);
    case FunctionCode::WriteMemory:
        return MarkerWriteConfirmed(ring) || DecodeWriteMemoryBlock(ring);
    case FunctionCode::ReadByteItems:
        return DecodeReadByteItems(ring, state) && ByteItemsComplete(state);
    case FunctionCode::ReadWordItems:
        return DecodeReadWordItems(ring, state) && WordItemsComplete(state);
    case FunctionCode::ReadDWordItems:
        return DecodeReadDWordItems(ring, state) && DWordItemsComplete(state);
    case FunctionCode::TestMode:
        return DecodeTestMode(ring, state);
    case FunctionCode::ReadAdtc:
        return DecodeReadAdtc(ring, state);
    default:
        return 1;
    }
}

void BuildEveryRequest(ProgramState& state) {
    TxFrame& frame = state.TxFrame;
    BuildEcho(frame, state, 0x12, 0x34);
    ClearParameterFlags(state);
    BuildReadParameters(frame, state, IdentityParameterIds);
    ClearPollParameterFlags(state);
    BuildReadParameters(frame, state, PollParameterIds);
    ClearByteItemFlags(state);
    BuildReadByteItems(frame, state);
    ClearWordItemFlags(state);
    BuildReadWordItems(frame, state);
    ClearDWordItemFlags(state);
    BuildReadDWordItems(frame, state);
    BuildReadAdtc(frame, state, state);
    BuildReadMemoryMarker(frame, state);
    BuildReadMemoryBlock(frame, state, 0);
    BuildWriteMemoryBlock(frame, state, 1, state.CoverPicture);
    BuildWriteMemoryMarker(frame, state, PictureMarkerUser[0], PictureMarkerUser[1]);
    ClearTestModeReceived(state);
    BuildTestMode(frame, state, TestModeEnter);
    state.Settings.SpeedUnit = 3;
    BuildWriteParameters(frame, state, state.Settings, state);
    ClearLiveTables(state);
}

TEST(NoAllocation, FramingDecodingAndBuilding) {
    const Bytes stream = EveryReply();
    ProgramState state;
    state.EchoBytes[0] = 0x12;
    state.EchoBytes[1] = 0x34;
    state.RxRing.ReadPosition = state.RxRing.WritePosition = 1990; // wraps along the way
    int dispatched = 0;
    int accepted = 0;

    const long before = allocations.load();
    for (int round = 0; round < 3; ++round) {
        BuildEveryRequest(state);
        // Arrivals of a few bytes at a time, as a 10 ms tick sees them.
        for (size_t at = 0; at < stream.size(); at += 37) {
            const size_t n = std::min<size_t>(37, stream.size() - at);
            RingAppend(state.RxRing, &stream[at], static_cast<int32_t>(n));
            while (FrameStep(state.DecodeStep, state.RxRing, state)) {
                if (state.DecodeStep == DecodeSteps::Complete) {
                    ++dispatched;
                    accepted += Dispatch(state);
                    RingConsumeFrame(state.RxRing);
                    state.DecodeStep = DecodeSteps::Hunt;
                }
            }
        }
    }
    const long during = allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(dispatched, 3 * 13);
    EXPECT_EQ(accepted, 3 * 13);
    EXPECT_EQ(state.RxRing.Count, 0);
}

TEST(NoAllocation, TheCounterSeesAllocations) {
    const long before = allocations.load();
    int* volatile kept = new int(5); // volatile: the pair may not be elided
    const long during = allocations.load() - before;
    delete kept;
    EXPECT_EQ(during, 1);
}

} // namespace
} // namespace vx30
