// Receive side of one poll cycle: the replies to parameters 22/23/29, the 35
// byte, 24 word and 5 double-word items and one ReadAdtc of 20 records, framed
// and decoded in the ring. The line brings 3840 bytes a second at most.

#include "protocol/AdtcMessages.h"
#include "protocol/FrameStep.h"
#include "protocol/ItemMessages.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ParameterMessages.h"
#include "protocol/ProtocolConstants.h"
#include "serial/Crc16.h"
#include "serial/RxRingOps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace vx30;
using Bytes = std::vector<uint8_t>;

// Appends the low width bytes of value, least significant first; e.g. width 2 with 0x1234 appends
// 0x34, 0x12.
void Put(Bytes& to, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        to.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Builds one reply from four header bytes, with the function code second, followed by the payload.
// A CRC16 over header and payload is then appended low byte first. Decode later reads the code
// back from ring offset 1.
void AppendReply(Bytes& stream, uint8_t code, const Bytes& payload) {
    Bytes reply = {6, code, 0x85, 2};
    reply.insert(reply.end(), payload.begin(), payload.end());
    const uint16_t crc = Crc16(reply.data(), reply.size());
    Put(reply, crc, 2);
    stream.insert(stream.end(), reply.begin(), reply.end());
}

// The payload is a count byte N, then for each entry its SPN in 2 bytes and 0x01010101 * (i + 1)
// cut to width. For example, entry i = 1 at width 2 gives the bytes 02 02.
template <int N> Bytes ItemPayload(const uint16_t (&spns)[N], int width) {
    Bytes payload = {static_cast<uint8_t>(N)};
    for (int i = 0; i < N; ++i) {
        Put(payload, spns[i], 2);
        Put(payload, 0x01010101u * static_cast<uint32_t>(i + 1), width);
    }
    return payload;
}

// Five replies in this order; PollCycleReceive checks that exactly five frames come out per pass.
Bytes PollCycleReplies() {
    Bytes stream;
    // A count byte of 3, then each poll parameter id followed by the value 20 in 4 bytes.
    Bytes parameters = {3};
    for (uint8_t id : PollParameterIds) {
        parameters.push_back(id);
        Put(parameters, 20, 4);
    }
    AppendReply(stream, FunctionCode::ReadParameters, parameters);
    AppendReply(stream, FunctionCode::ReadByteItems, ItemPayload(ByteItemSpns, 1));
    AppendReply(stream, FunctionCode::ReadWordItems, ItemPayload(WordItemSpns, 2));
    AppendReply(stream, FunctionCode::ReadDWordItems, ItemPayload(DWordItemSpns, 4));
    // Twenty 12-byte records: r, 0x44, r, 1, then 100 + r and 5000 * r in 4 bytes each. For
    // example, r = 2 ends with 66 00 00 00 and 10 27 00 00.
    Bytes adtc = {20};
    for (int r = 1; r <= 20; ++r) {
        adtc.push_back(static_cast<uint8_t>(r));
        adtc.push_back(0x44);
        adtc.push_back(static_cast<uint8_t>(r));
        adtc.push_back(1);
        Put(adtc, 100u + r, 4);
        Put(adtc, 5000u * r, 4);
    }
    AppendReply(stream, FunctionCode::ReadAdtc, adtc);
    return stream;
}

// Dispatches on the function code at ring offset 1; a frame with any other code is framed but left
// undecoded.
void Decode(const RxRing& ring, LiveTables& tables) {
    switch (RingByte(ring, 1)) {
    case FunctionCode::ReadParameters:
        DecodeReadParameters(ring, tables);
        break;
    case FunctionCode::ReadByteItems:
        DecodeReadByteItems(ring, tables);
        break;
    case FunctionCode::ReadWordItems:
        DecodeReadWordItems(ring, tables);
        break;
    case FunctionCode::ReadDWordItems:
        DecodeReadDWordItems(ring, tables);
        break;
    case FunctionCode::ReadAdtc:
        DecodeReadAdtc(ring, tables);
        break;
    default:
        break;
    }
}

// Argument: bytes per arrival; 38 is what one 10 ms tick brings at 3840 B/s.
void PollCycleReceive(benchmark::State& state) {
    const Bytes stream = PollCycleReplies();
    const size_t chunk = static_cast<size_t>(state.range(0));
    LiveTables tables;
    RxRing ring;
    const LinkAddress address;
    // The decoder step, ring and tables carry over between iterations, and each iteration appends
    // exactly one whole stream.
    int32_t step = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // The last arrival takes whatever is left when the stream size is not a multiple of
            // the chunk.
            const size_t n = std::min(chunk, stream.size() - at);
            RingAppend(ring, &stream[at], static_cast<int32_t>(n));
            // FrameStep is called until it reports no progress. A completed frame is decoded
            // before RingConsumeFrame drops it, because the decoders read the frame from the ring,
            // and the step then goes back to Hunt for the next frame.
            while (FrameStep(step, ring, address)) {
                if (step == DecodeSteps::Complete) {
                    Decode(ring, tables);
                    RingConsumeFrame(ring);
                    step = DecodeSteps::Hunt;
                    ++frames;
                }
            }
        }
        benchmark::DoNotOptimize(tables);
    }
    // Five replies per pass means exactly 5 frames per iteration; any fewer marks the run as
    // failed.
    if (frames != 5 * state.iterations()) {
        state.SkipWithError("a reply was not framed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
    state.counters["cycle_bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(PollCycleReceive)->Arg(38)->Arg(1024);

// The same with the cycle's requests built (and flags cleared) between replies.
void PollCycleWithRequests(benchmark::State& state) {
    const Bytes stream = PollCycleReplies();
    LiveTables tables;
    RxRing ring;
    TxFrame frame;
    const LinkAddress address;
    int32_t step = 0;
    for (auto _ : state) {
        // Each flag set is cleared before its request is built, and ADTC_Number is reset before
        // BuildReadAdtc. Every build writes into the same frame, so only the build work is
        // measured.
        ClearPollParameterFlags(tables);
        BuildReadParameters(frame, address, PollParameterIds);
        ClearByteItemFlags(tables);
        BuildReadByteItems(frame, address);
        ClearWordItemFlags(tables);
        BuildReadWordItems(frame, address);
        ClearDWordItemFlags(tables);
        BuildReadDWordItems(frame, address);
        tables.ADTC_Number = 0;
        BuildReadAdtc(frame, address, tables);
        // Arrivals are fixed at 38 bytes here, one tick's worth.
        for (size_t at = 0; at < stream.size(); at += 38) {
            const size_t n = std::min<size_t>(38, stream.size() - at);
            RingAppend(ring, &stream[at], static_cast<int32_t>(n));
            while (FrameStep(step, ring, address)) {
                if (step == DecodeSteps::Complete) {
                    Decode(ring, tables);
                    RingConsumeFrame(ring);
                    step = DecodeSteps::Hunt;
                }
            }
        }
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(tables);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(PollCycleWithRequests);

} // namespace

BENCHMARK_MAIN();
