// What a clock tick costs on the meter page: feeding all sixteen gauges from
// the live tables and the message box step, once a second.
#include "draw/ImageLists.h"
#include "draw/MeterPage.h"
#include "platform/CanvasFonts.h"
#include "session/ProgramState.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace vx30 {
namespace {

// Two sets of readings in which every one of the sixteen values differs.
void SetReadings(ProgramState& s, bool second) {
    const int k = second ? 1 : 0;
    s.J1939WordItems[15].value = 12000 + 800 * k; // engine speed
    s.J1939ByteItems[17].value = 125 + k;         // coolant
    s.J1939WordItems[3].value = 552 + k;          // keyswitch potential
    s.J1939WordItems[7].value = 556 + k;          // battery potential
    s.J1939ByteItems[11].value = 60 + k;          // boost
    s.J1939ByteItems[10].value = 100 + k;         // oil pressure
    s.J1939ByteItems[12].value = 85 + k;          // intake temperature
    s.J1939ByteItems[5].value = 45 + k;           // engine load
    s.J1939ByteItems[4].value = 88 + k;           // accelerator pedal
    s.J1939WordItems[12].value = 300 + k;         // fuel rate
    s.J1939DWordItems[3].value = 24690 + k;       // engine hours
    s.J1939WordItems[0].value = 12800 + 256 * k;  // vehicle speed
    s.J1939DWordItems[1].value = 1001 + k;        // trip
    s.J1939DWordItems[2].value = 1234567 + k;     // total distance
    s.J1939ByteItems[7].value = 155 + k;          // fuel level
    s.EstimatedRange = 362.76 + k;
}

class PageFixture {
public:
    PageFixture() {
        SetupMeterPage(*page, &ImageList24x24());
        ResetMeterPage(*page);
    }
    std::unique_ptr<MeterPage> page = std::make_unique<MeterPage>();
    ProgramState state;
};

void RefreshAllSixteenChanging(benchmark::State& bench) {
    PageFixture f;
    bool second = false;
    for (auto _ : bench) {
        second = !second;
        SetReadings(f.state, second);
        RefreshMeterPage(*f.page, f.state, &ImageList24x24());
    }
}

void RefreshNothingChanging(benchmark::State& bench) {
    PageFixture f;
    SetReadings(f.state, false);
    RefreshMeterPage(*f.page, f.state, &ImageList24x24());
    for (auto _ : bench) {
        RefreshMeterPage(*f.page, f.state, &ImageList24x24());
    }
}

// While the controller signals a code, every tick also redraws the box.
void RefreshNothingChangingWhileAlerting(benchmark::State& bench) {
    PageFixture f;
    SetReadings(f.state, false);
    f.state.ParameterList[21] = {1, 1};
    f.state.ParameterList[28] = {1, 1};
    f.state.AdtcList[0] = {1, {0x55, 3, 2, 110, 24690}};
    RefreshMeterPage(*f.page, f.state, &ImageList24x24());
    for (auto _ : bench) {
        RefreshMeterPage(*f.page, f.state, &ImageList24x24());
    }
}

void SetupWholePage(benchmark::State& bench) {
    for (auto _ : bench) {
        PageFixture f;
        benchmark::DoNotOptimize(f.page->Gauge16.Face.constBits());
    }
}

void ComposeWholePage(benchmark::State& bench) {
    PageFixture f;
    for (auto _ : bench) {
        const QImage page = ComposeMeterPage(*f.page);
        benchmark::DoNotOptimize(page.constBits());
    }
}

BENCHMARK(RefreshAllSixteenChanging)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshNothingChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshNothingChangingWhileAlerting)->Unit(benchmark::kMillisecond);
BENCHMARK(SetupWholePage)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vx30

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    vx30::RegisterFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
