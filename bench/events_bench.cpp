// The event store's costs with the real file on disk: one append as the
// link's tick makes it, a day's query out of a million events, the store's
// size per million, and the link's tick while an event is written.
//
// Each benchmark's folder is made under the build folder (a real disk, not
// a memory file system) and removed afterwards. The million-event store is
// made once per run (in about half a minute) and shared.

#include "events/EventStore.h"
#include "link/LinkStates.h"
#include "platform/Clock.h"
#include "session/LinkSession.h"
#include "sim/ControllerModel.h"
#include "sim/SimulatedPort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace vx30;
using Clocked = std::chrono::steady_clock;

constexpr int64_t Day = 86400000;
constexpr int64_t Start = 1767225600000; // 2026-01-01 00:00 UTC
constexpr int64_t Million = 1000000;
constexpr int64_t DaysCovered = 730; // two years: about 1370 events a day

// A folder of its own under the build folder, removed with its files.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = std::string(VX30_BINARY_DIR) + "/events-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ::unlink((File() + suffix).c_str());
        }
        ::rmdir(path_.c_str());
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool Ok() const { return !path_.empty(); }
    std::string File() const { return path_ + "/" + EventStoreFileName; }

private:
    std::string path_;
};

double Microseconds(Clocked::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Median, 99th percentile and largest of the samples, in microseconds.
void ReportSpread(benchmark::State& bench, std::vector<double> samples, const std::string& prefix) {
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
    };
    bench.counters[prefix + "median_us"] = at(0.5);
    bench.counters[prefix + "p99_us"] = at(0.99);
    bench.counters[prefix + "max_us"] = samples.back();
}

// What the link writes most: a code event with the read's open codes.
void BM_AppendTroubleCodeRead(benchmark::State& bench) {
    BenchFolder folder;
    EventStore store;
    if (!folder.Ok() || !store.Open(folder.File()).Recording()) {
        bench.SkipWithError("cannot open a store");
        return;
    }
    std::vector<OpenCode> open;
    for (uint32_t i = 0; i < 10; ++i) {
        open.push_back({100 + i, static_cast<uint8_t>(i), 0x04, 1, 5000});
    }
    std::vector<double> samples;
    uint32_t n = 0;
    for (auto _ : bench) {
        TroubleCodeFields code{110, 0, 0x04, static_cast<uint8_t>(++n), 0, 5000};
        const auto begin = Clocked::now();
        const AppendResult result = store.RecordTroubleCodeRead(
            "VX3024060017",
            {TroubleCodeEvent(EventKind::CodeCountChanged, CurrentEventTime(), "VX3024060017",
                              code)},
            open);
        samples.push_back(Microseconds(Clocked::now() - begin));
        if (result.Outcome != AppendOutcome::Written) {
            bench.SkipWithError(result.Error.c_str());
            break;
        }
    }
    ReportSpread(bench, samples, "");
}
BENCHMARK(BM_AppendTroubleCodeRead)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// One event on its own: link up, link down, a picture's end.
void BM_AppendOneEvent(benchmark::State& bench) {
    BenchFolder folder;
    EventStore store;
    if (!folder.Ok() || !store.Open(folder.File()).Recording()) {
        bench.SkipWithError("cannot open a store");
        return;
    }
    std::vector<double> samples;
    for (auto _ : bench) {
        const Event event =
            LinkDownEvent(CurrentEventTime(), "VX3024060017", "the controller stopped answering");
        const auto begin = Clocked::now();
        const AppendResult result = store.Append(event);
        samples.push_back(Microseconds(Clocked::now() - begin));
        if (result.Outcome != AppendOutcome::Written) {
            bench.SkipWithError(result.Error.c_str());
            break;
        }
    }
    ReportSpread(bench, samples, "");
}
BENCHMARK(BM_AppendOneEvent)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A million events over two years, three controllers, mostly trouble codes,
// in the proportions a busy site might see.
Event MillionthEvent(int64_t i) {
    static const char* const barCodes[] = {"VX3024060017", "VX3024060018", "VX3024060019"};
    const EventTime time{Start + i * (DaysCovered * Day / Million), 60};
    const std::string barCode = barCodes[i % 3];
    switch (i % 10) {
    case 0:
        return LinkUpEvent(time, barCode, "2.10");
    case 1:
        return LinkDownEvent(time, barCode, "the controller stopped answering");
    case 2:
        return PictureEvent(EventKind::PictureDownload, time, barCode, 160,
                            ActionOutcome::Succeeded);
    default: {
        TroubleCodeFields code{static_cast<uint32_t>(90 + i % 40),
                               static_cast<uint8_t>(i % 32),
                               0x14,
                               static_cast<uint8_t>(i % 200),
                               0,
                               static_cast<uint32_t>(i % 100000)};
        return TroubleCodeEvent(i % 3 == 0 ? EventKind::CodeCleared : EventKind::CodeAppeared, time,
                                barCode, code);
    }
    }
}

class MillionStore {
public:
    MillionStore() {
        if (!folder_.Ok() || !store_.Open(folder_.File()).Recording()) {
            return;
        }
        for (int64_t i = 0; i < Million; i += 10000) {
            std::vector<Event> batch;
            for (int64_t j = i; j < i + 10000; ++j) {
                batch.push_back(MillionthEvent(j));
            }
            if (store_.Append(std::move(batch)).Outcome != AppendOutcome::Written) {
                return;
            }
        }
        // Checkpointed into the file on close: its size is the store's.
        store_.Close();
        struct stat info {};
        if (::stat(folder_.File().c_str(), &info) == 0) {
            bytes_ = info.st_size;
        }
        ready_ = store_.Open(folder_.File()).Recording();
    }

    bool Ready() const { return ready_; }
    EventStore& Store() { return store_; }
    int64_t Bytes() const { return bytes_; }

private:
    BenchFolder folder_;
    EventStore store_;
    int64_t bytes_ = 0;
    bool ready_ = false;
};

MillionStore& Shared() {
    static MillionStore store;
    return store;
}

void QueryDays(benchmark::State& bench, const std::function<void(EventQuery&)>& narrow) {
    MillionStore& million = Shared();
    if (!million.Ready()) {
        bench.SkipWithError("cannot make the million-event store");
        return;
    }
    bench.counters["store_MB"] = static_cast<double>(million.Bytes()) / 1e6;
    bench.counters["bytes/event"] = static_cast<double>(million.Bytes()) / Million;
    std::vector<Event> events;
    std::vector<double> samples;
    int64_t day = 17;
    for (auto _ : bench) {
        EventQuery query;
        day = (day * 37 + 11) % DaysCovered;
        query.SinceUtcMilliseconds = Start + day * Day;
        query.UntilUtcMilliseconds = Start + (day + 1) * Day;
        narrow(query);
        const auto begin = Clocked::now();
        if (!million.Store().Query(query, events).Ok) {
            bench.SkipWithError("the query failed");
            break;
        }
        samples.push_back(Microseconds(Clocked::now() - begin) / 1000.0);
    }
    bench.counters["events"] = static_cast<double>(events.size());
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        bench.counters["median_ms"] = samples[samples.size() / 2];
        bench.counters["max_ms"] = samples.back();
    }
}

// The Event Log window's default: one day, every kind, newest first.
void BM_QueryOneDayOfAMillion(benchmark::State& bench) {
    QueryDays(bench, [](EventQuery&) {});
}
BENCHMARK(BM_QueryOneDayOfAMillion)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_QueryOneDayOneKindOneController(benchmark::State& bench) {
    QueryDays(bench, [](EventQuery& query) {
        query.Kinds = {EventKind::CodeAppeared};
        query.BarCode = "VX3024060018";
    });
}
BENCHMARK(BM_QueryOneDayOneKindOneController)->Unit(benchmark::kMillisecond)->Iterations(50);

// vx30ctl events --kind link-down over the whole history.
void BM_QueryOneKindOfAMillion(benchmark::State& bench) {
    QueryDays(bench, [](EventQuery& query) {
        query.SinceUtcMilliseconds.reset();
        query.UntilUtcMilliseconds.reset();
        query.Kinds = {EventKind::LinkDown};
        query.Limit = 1000;
    });
}
BENCHMARK(BM_QueryOneKindOfAMillion)->Unit(benchmark::kMillisecond)->Iterations(50);

// The link's tick against the controller model while a code comes and
// goes every second, so that about one poll cycle in two writes events.
// Ticks are timed one by one; those in which the store took an event are
// told apart. Arg 0 runs without a store, for comparison.
void BM_SessionTickWhileRecording(benchmark::State& bench) {
    const bool recording = bench.range(0) != 0;
    BenchFolder folder;
    EventStore store;
    if (!folder.Ok() || (recording && !store.Open(folder.File()).Recording())) {
        bench.SkipWithError("cannot open a store");
        return;
    }
    ManualClock clock;
    clock.SetMilliseconds(1000);
    sim::ModelSettings settings;
    settings.TroubleCodeCount = 3;
    sim::ControllerModel model(settings);
    sim::SimulatedPort port(model, clock);
    LinkSession session(SessionSetup{"/nonexistent/vx30-events-bench", &clock, &port, 5u});
    if (recording) {
        session.SetEventStore(&store);
    }
    session.Connect();
    for (int t = 0; t < 500 && session.State().CommunicationState != LinkState::Polling; ++t) {
        session.TickLink();
        clock.Advance(10);
    }
    std::vector<double> plain;
    std::vector<double> writing;
    int64_t tick = 0;
    int64_t last = 0;
    for (auto _ : bench) {
        if (++tick % 100 == 0) {
            if (model.Codes().Held() > 3) {
                model.RemoveTroubleCode(190, 16);
            } else {
                model.AddTroubleCode({0x10, 16, 1, 190, 0}, false);
            }
        }
        const auto begin = Clocked::now();
        session.TickLink();
        const double us = Microseconds(Clocked::now() - begin);
        clock.Advance(10);
        bench.PauseTiming();
        int64_t now = 0;
        if (recording) {
            store.LastEventId(now);
        }
        (now != last ? writing : plain).push_back(us);
        last = now;
        bench.ResumeTiming();
    }
    if (session.State().CommunicationState != LinkState::Polling) {
        bench.SkipWithError("the link stopped");
    }
    ReportSpread(bench, plain, "tick_");
    ReportSpread(bench, writing, "write_tick_");
    bench.counters["write_ticks"] = static_cast<double>(writing.size());
}
BENCHMARK(BM_SessionTickWhileRecording)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30000);

} // namespace

BENCHMARK_MAIN();
