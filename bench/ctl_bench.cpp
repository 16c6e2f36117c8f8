// vx30ctl's export of a day file, and the monitor's output of one poll cycle.

#include "ctl/CurveCsv.h"
#include "ctl/MonitorText.h"
#include "history/RecordFile.h"
#include "tool/MonitorJson.h"
#include "views/ItemGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace vx30;

// A day recorded every second, with engine values that wander like a real
// run's and, every few hours, the not-available codes of a sensor fault.
std::unique_ptr<CurveRecord> BusyDay() {
    auto record = std::make_unique<CurveRecord>();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-3, 3);
    int speed = 12000;
    int coolant = 100;
    for (int32_t second = 0; second < SecondsPerDay; ++second) {
        speed = std::clamp(speed + step(random) * 8, 6000, 20000);
        coolant = std::clamp(coolant + step(random) / 3, 60, 130);
        const bool fault = second % 10800 < 60;
        record->Presence[second] = 1;
        for (int channel = 0; channel < CurveChannelCount; ++channel) {
            record->ByteChannel[channel][second] =
                fault ? 255 : static_cast<uint8_t>(coolant + channel * 7);
            SetWordChannelValue(*record, channel, second,
                                fault ? 65535 : static_cast<uint16_t>(speed / (channel + 1)));
        }
    }
    return record;
}

// Every value a different raw number: the most the text cache can miss.
std::unique_ptr<CurveRecord> NoisyDay() {
    auto record = std::make_unique<CurveRecord>();
    std::mt19937 random(11);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(record.get());
    for (size_t i = 0; i < CurveRecordSize; ++i) {
        bytes[i] = static_cast<uint8_t>(random());
    }
    std::memset(record->Presence, 1, sizeof record->Presence);
    return record;
}

void ExportAllItems(benchmark::State& bench, const CurveRecord& record) {
    ctl::CurveCsvOptions options;
    for (int item = 1; item <= CurveItemCount; ++item) {
        options.Items.push_back(item);
    }
    const std::vector<std::string> names(CurveItemCount, "name (unit)");
    size_t bytes = 0;
    for (auto _ : bench) {
        bytes = 0;
        ctl::WriteCurveCsv(record, options, names, [&](std::string_view piece) {
            bytes += piece.size();
            benchmark::DoNotOptimize(piece.data());
            return true;
        });
    }
    bench.counters["csv_bytes"] = static_cast<double>(bytes);
}

void BM_ExportFullDayAllItems(benchmark::State& bench) {
    const auto record = BusyDay();
    ExportAllItems(bench, *record);
}
BENCHMARK(BM_ExportFullDayAllItems)->Unit(benchmark::kMillisecond);

void BM_ExportFullDayAllItemsNoisy(benchmark::State& bench) {
    const auto record = NoisyDay();
    ExportAllItems(bench, *record);
}
BENCHMARK(BM_ExportFullDayAllItemsNoisy)->Unit(benchmark::kMillisecond);

// The whole command's work on a file: load, then write to /dev/null.
void BM_ExportFileToDevNull(benchmark::State& bench) {
    const auto record = BusyDay();
    const std::string path =
        (std::filesystem::temp_directory_path() / "vx30-ctl-bench-day.rec").string();
    if (!SaveRecordFile(path, *record)) {
        bench.SkipWithError("cannot write the day file");
        return;
    }
    ctl::CurveCsvOptions options;
    for (int item = 1; item <= CurveItemCount; ++item) {
        options.Items.push_back(item);
    }
    const std::vector<std::string> names(CurveItemCount, "name (unit)");
    std::FILE* sink = std::fopen("/dev/null", "w");
    auto loaded = std::make_unique<CurveRecord>();
    size_t bytes = 0;
    for (auto _ : bench) {
        if (LoadRecordFile(path, *loaded) != RecordFileLoad::Whole) {
            bench.SkipWithError("cannot load the day file");
            break;
        }
        bytes = 0;
        ctl::WriteCurveCsv(*loaded, options, names, [&](std::string_view piece) {
            bytes += piece.size();
            return std::fwrite(piece.data(), 1, piece.size(), sink) == piece.size();
        });
    }
    bench.counters["csv_bytes"] = static_cast<double>(bytes);
    std::fclose(sink);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportFileToDevNull)->Unit(benchmark::kMillisecond);

std::unique_ptr<ProgramState> PolledState() {
    auto state = std::make_unique<ProgramState>();
    SetupItemGrid(state->ItemTexts);
    for (int row = 1; row < ItemGridRows; ++row) {
        state->ItemTexts.Cells[row][0] = "1234 - An Item Name Of Usual Length";
        state->ItemTexts.Cells[row][1] = "1234.5";
    }
    state->ParameterList[21].value = 100;
    state->ParameterList[22].value = 100;
    for (AdtcEntry& entry : state->AdtcList) {
        entry.valid = 1;
        entry.record = {0x55, 3, 4, 110, 24000};
    }
    return state;
}

void BM_MonitorJsonCycle(benchmark::State& bench) {
    const auto state = PolledState();
    LocalDateTime now;
    std::string line;
    for (auto _ : bench) {
        line = tool::MonitorJsonLine(*state, now);
        benchmark::DoNotOptimize(line.data());
    }
    bench.counters["bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_MonitorJsonCycle)->Unit(benchmark::kMicrosecond);

void BM_MonitorTextCycle(benchmark::State& bench) {
    const auto state = PolledState();
    LocalDateTime now;
    std::string block;
    for (auto _ : bench) {
        block.clear();
        ctl::AppendMonitorText(block, *state, now);
        benchmark::DoNotOptimize(block.data());
    }
    bench.counters["bytes"] = static_cast<double>(block.size());
}
BENCHMARK(BM_MonitorTextCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
