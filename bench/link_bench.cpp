// The link supervisor's CPU time per Timer2 tick.
//
// A session against the controller model is recorded once: what the line
// delivered on every tick. The benchmarks replay those bytes into a fresh
// supervisor, which runs the same requests and replies again without the
// model's own work, so the time measured is the supervisor's alone: send
// phase, serial poll, framing, decoders, item texts.

#include "link/LinkStates.h"
#include "platform/Clock.h"
#include "session/LinkSession.h"
#include "sim/ControllerModel.h"
#include "sim/SimulatedPort.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vx30;
using Chunk = std::vector<uint8_t>;

constexpr int32_t TickMs = 10;
constexpr int32_t StartMs = 1000;
constexpr uint32_t Seed = 99;
const char* const NoFolder = "/nonexistent/vx30-link-bench";

// Notes what each read delivered, tick by tick.
class RecordingDevice final : public SerialDevice {
public:
    explicit RecordingDevice(SerialDevice& inner) : inner_(inner) {}
    bool IsOpen() const override { return inner_.IsOpen(); }
    bool QueueStatus(SerialQueueStatus& status) override { return inner_.QueueStatus(status); }
    bool Write(const uint8_t* bytes, int32_t n) override { return inner_.Write(bytes, n); }
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        const bool ok = inner_.Read(buffer, n, received);
        Ticks.back().insert(Ticks.back().end(), buffer, buffer + received);
        return ok;
    }
    bool PurgeInput() override { return inner_.PurgeInput(); }
    void Close() override { inner_.Close(); }

    std::vector<Chunk> Ticks;

private:
    SerialDevice& inner_;
};

// Hands out the recorded bytes of tick i on tick i; takes every write.
class ReplayDevice final : public SerialDevice {
public:
    explicit ReplayDevice(const std::vector<Chunk>& ticks) : ticks_(ticks) {}
    void StartTick(size_t tick) {
        tick_ = tick;
        taken_ = 0;
    }
    bool IsOpen() const override { return true; }
    bool QueueStatus(SerialQueueStatus& status) override {
        status.OutputQueued = 0;
        status.InputQueued = static_cast<int32_t>(ticks_[tick_].size()) - taken_;
        return true;
    }
    bool Write(const uint8_t*, int32_t) override { return true; }
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        const Chunk& chunk = ticks_[tick_];
        received = n < static_cast<int32_t>(chunk.size()) - taken_
                       ? n
                       : static_cast<int32_t>(chunk.size()) - taken_;
        std::memcpy(buffer, chunk.data() + taken_, static_cast<size_t>(received));
        taken_ += received;
        return true;
    }
    bool PurgeInput() override { return true; }
    void Close() override {}

private:
    const std::vector<Chunk>& ticks_;
    size_t tick_ = 0;
    int32_t taken_ = 0;
};

ManualClock ClockAt(int32_t ms) {
    ManualClock clock;
    clock.SetMilliseconds(ms);
    return clock;
}

struct Recording {
    std::vector<Chunk> ticks;
    size_t pollingFrom = 0; // first tick in state 5
};

// Connect, then poll for seconds; picture: a download runs meanwhile.
Recording Record(int32_t seconds, bool picture) {
    ManualClock clock = ClockAt(StartMs);
    sim::ControllerModel model;
    sim::SimulatedPort port(model, clock);
    RecordingDevice device(port);
    LinkSession session(SessionSetup{NoFolder, &clock, &device, Seed});
    ProgramState* state = &session.State();
    Recording recording;
    session.Connect();
    for (int32_t t = 0; t < seconds * 1000; t += TickMs) {
        device.Ticks.emplace_back();
        session.TickLink();
        clock.Advance(TickMs);
        if (recording.pollingFrom == 0 && state->CommunicationState == LinkState::Polling) {
            recording.pollingFrom = device.Ticks.size();
            if (picture) {
                session.StartPictureDownload();
            }
        }
    }
    recording.ticks = std::move(device.Ticks);
    return recording;
}

void ReplayTicks(benchmark::State& bench, const Recording& recording, bool picture) {
    int64_t ticks = 0;
    int64_t replies = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        ManualClock clock = ClockAt(StartMs);
        ReplayDevice device(recording.ticks);
        LinkSession session(SessionSetup{NoFolder, &clock, &device, Seed});
        ProgramState* state = &session.State();
        session.Connect();
        size_t tick = 0;
        for (; tick < recording.pollingFrom; ++tick) {
            device.StartTick(tick);
            session.TickLink();
            clock.Advance(TickMs);
        }
        if (picture) {
            session.StartPictureDownload();
        }
        bench.ResumeTiming();
        for (; tick < recording.ticks.size(); ++tick) {
            device.StartTick(tick);
            replies += session.TickLink().RepliesDispatched;
            clock.Advance(TickMs);
        }
        ticks += static_cast<int64_t>(recording.ticks.size() - recording.pollingFrom);
        bench.PauseTiming();
        if (state->CommunicationState != LinkState::Polling) {
            bench.SkipWithError("the replay left the polling state");
        }
        if (picture && state->PictureState != LampColour::Lime) {
            bench.SkipWithError("the replayed download did not finish");
        }
        bench.ResumeTiming();
    }
    bench.counters["tick"] = benchmark::Counter(
        static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench.counters["replies/tick"] =
        benchmark::Counter(static_cast<double>(replies) / static_cast<double>(ticks));
}

// Polling with all answers in time: most ticks wait, one in a few frames a
// reply and decodes it.
void BM_Timer2TimerPolling(benchmark::State& bench) {
    static const Recording recording = Record(20, false);
    ReplayTicks(bench, recording, false);
}
BENCHMARK(BM_Timer2TimerPolling)->Unit(benchmark::kMillisecond);

// Polling with a picture download between the polls: a 71-byte reply to
// frame and store every few ticks.
void BM_Timer2TimerPictureDownload(benchmark::State& bench) {
    static const Recording recording = Record(12, true);
    ReplayTicks(bench, recording, true);
}
BENCHMARK(BM_Timer2TimerPictureDownload)->Unit(benchmark::kMillisecond);

// The cheapest tick: waiting out the poll cycle, nothing on the line.
void BM_Timer2TimerWaiting(benchmark::State& bench) {
    ManualClock clock = ClockAt(StartMs);
    const std::vector<Chunk> silence(1);
    ReplayDevice device(silence);
    LinkSession session(SessionSetup{NoFolder, &clock, &device, Seed});
    ProgramState* state = &session.State();
    state->CommunicationState = LinkState::Polling;
    state->LinkTimerRunning = true;
    state->CommunicationStep = PollStep::Wait;
    state->CycleStartTime = clock.Milliseconds();
    for (auto _ : bench) {
        session.TickLink();
        benchmark::DoNotOptimize(state->CommunicationStep);
    }
    if (state->CommunicationStep != PollStep::Wait) {
        bench.SkipWithError("left the wait step");
    }
}
BENCHMARK(BM_Timer2TimerWaiting);

// Picture transfers on the simulated line at 3840 bytes/s: how long the
// transfer takes in line time (a prediction for the real line, without the
// host's scheduling), against the bytes it moved.
void BM_PictureTransferLineTime(benchmark::State& bench) {
    const bool upload = bench.range(0) != 0;
    double seconds = 0;
    double bytes = 0;
    for (auto _ : bench) {
        ManualClock clock = ClockAt(StartMs);
        sim::ControllerModel model;
        sim::SimulatedPort port(model, clock);
        LinkSession session(SessionSetup{NoFolder, &clock, &port, Seed});
        ProgramState* state = &session.State();
        session.Connect();
        while (state->CommunicationState != LinkState::Polling) {
            session.TickLink();
            clock.Advance(TickMs);
        }
        std::memset(state->CoverPicture, 0x3C, CoverPictureSize);
        state->PictureLoaded = true;
        const uint32_t written = port.BytesWritten();
        const int32_t start = clock.Milliseconds();
        if (upload) {
            session.StartPictureUpload();
        } else {
            session.StartPictureDownload();
        }
        int64_t received = 0;
        while (state->PictureAction != Picture::None) {
            const int32_t before = state->RxRing.WritePosition;
            session.TickLink();
            received += (state->RxRing.WritePosition - before + RxRingSize) % RxRingSize;
            clock.Advance(TickMs);
        }
        seconds = (clock.Milliseconds() - start) / 1000.0;
        bytes = static_cast<double>(port.BytesWritten() - written + received);
    }
    bench.counters["line_s"] = seconds;
    bench.counters["bytes"] = bytes;
    bench.counters["ratio"] = seconds / (bytes / 3840.0);
}
BENCHMARK(BM_PictureTransferLineTime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
