/*
 * Times three history operations: saving a whole record file, loading it back, and planning one
 * curve onto a pen. Each file benchmark makes its own temporary folder through BenchFolder and
 * fills a CurveRecord with a fixed byte pattern from FullRecord. It then repeats the library call
 * in a loop and stops with an error on the first failed save or load. Curve planning runs against
 * a surface with constant text metrics and a pen that only sums coordinates, so drawing is not
 * part of the time.
 */
#include "history/CurvePlan.h"
#include "history/RecordFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace vx30;

// A folder of its own for the files the benchmarks write.
struct BenchFolder {
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vx30-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so path is set only when it
        // succeeds and stays empty otherwise.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::unique_ptr<CurveRecord> FullRecord() {
    auto record = std::make_unique<CurveRecord>();
    // Every byte of the record is written, field layout aside: byte i gets (i * 13 + 1) mod 256,
    // e.g. i = 0 gives 1, i = 19 gives 248 and i = 20 gives 5.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(record.get());
    for (size_t i = 0; i < CurveRecordSize; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    return record;
}

void SaveDayFileWhole(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.path + "/20120305-AB12.rec";
    const auto record = FullRecord();
    for (auto _ : state) {
        // Every iteration overwrites the same file, so the time is one whole save per iteration.
        if (!SaveRecordFile(path, *record)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CurveRecordSize);
}
BENCHMARK(SaveDayFileWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadDayFileWhole(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.path + "/20120305-AB12.rec";
    // The file is written once before timing, and every load fills the same record object.
    if (!SaveRecordFile(path, *FullRecord())) {
        state.SkipWithError("save failed");
        return;
    }
    auto record = std::make_unique<CurveRecord>();
    for (auto _ : state) {
        // Any result other than Whole counts as a failure.
        if (LoadRecordFile(path, *record) != RecordFileLoad::Whole) {
            state.SkipWithError("load failed");
            break;
        }
        // Reading a loaded field keeps the load from being optimised away.
        benchmark::DoNotOptimize(record->Presence[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CurveRecordSize);
}
BENCHMARK(LoadDayFileWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

class FixedTextSurface final : public GraphSurfaceMetrics {
public:
    // The width is 8 per character whatever the size argument, so "12:00" measures 40, and the
    // height is always 15.
    GraphRect ClipRect() const override { return {0, 0, 926, 529}; }
    int32_t TextWidth(std::string_view text, int32_t) const override {
        return static_cast<int32_t>(text.size()) * 8;
    }
    int32_t TextHeight(std::string_view, int32_t) const override { return 15; }
};

class CountingPen final : public CurvePen {
public:
    // MoveTo adds x + y and LineTo adds x - y, so the sum depends on every point and on which call
    // drew it.
    void MoveTo(int32_t x, int32_t y) override { sum += x + y; }
    void LineTo(int32_t x, int32_t y) override { sum += x - y; }
    int64_t sum = 0;
};

// The live curve is planned again every second; the widest windows walk the
// most points.
void PlanCurveWindow(benchmark::State& state) {
    CurveGraph graph;
    // The benchmark argument, registered as 0 and 6 below, is passed as SetupGraph's third
    // argument.
    SetupGraph(graph, 1, static_cast<int>(state.range(0)), FixedTextSurface());
    const auto record = FullRecord();
    CountingPen pen;
    for (auto _ : state) {
        // The pen is never reset, so its sum accumulates over all iterations.
        PlanCurve(graph, 0, *record, pen);
    }
    benchmark::DoNotOptimize(pen.sum);
}
BENCHMARK(PlanCurveWindow)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
