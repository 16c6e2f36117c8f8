// What the meter page costs: each gauge's face once at start, then at most
// one value a second per gauge; and the canvas operations underneath.
#include "gauges/Gauges.h"
#include "platform/Canvas.h"
#include "platform/CanvasFonts.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace vx30 {
namespace {

template <class Gauge> void Init(Gauge& g, Canvas& c) {
    InitGauge(g, c, 1, 0, 100, 10, 2, -1, "%");
}
void Init(TGauge_Digital& g, Canvas& c) {
    InitGauge(g, c, 1, -1, "KM");
}

template <class Gauge> void Face(benchmark::State& state) {
    Canvas canvas(242, 197);
    Gauge gauge;
    Init(gauge, canvas);
    for (auto _ : state) {
        DrawGaugeFace(gauge);
        benchmark::DoNotOptimize(gauge.Face.constBits());
    }
}

// Alternating values, so every call redraws.
template <class Gauge> void Value(benchmark::State& state) {
    Canvas canvas(242, 197);
    Gauge gauge;
    Init(gauge, canvas);
    DrawGaugeFace(gauge);
    float value = 20.0f;
    for (auto _ : state) {
        value = value == 20.0f ? 73.4f : 20.0f;
        SetGaugeValue(gauge, value);
    }
}

void UnchangedValue(benchmark::State& state) {
    Canvas canvas(242, 197);
    TGauge_225 gauge;
    Init(gauge, canvas);
    DrawGaugeFace(gauge);
    SetGaugeValue(gauge, 50.0f);
    for (auto _ : state) {
        SetGaugeValue(gauge, 50.0f);
    }
}

void FloodFillMegapixel(benchmark::State& state) {
    Canvas canvas(1000, 1000);
    QRgb colours[2] = {Rgb(255, 255, 255), Rgb(0, 0, 255)};
    int i = 0;
    for (auto _ : state) {
        canvas.SetBrush(colours[1 - i]);
        canvas.FloodFill(500, 500, colours[i]);
        i = 1 - i;
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void ArcRadius100(benchmark::State& state) {
    Canvas canvas(242, 242);
    canvas.SetPen(Rgb(0, 0, 0), 2);
    for (auto _ : state) {
        canvas.MoveTo(21, 121);
        canvas.AngleArc(121, 121, 100, 225, -270);
    }
}

void TextOut18ptBold(benchmark::State& state) {
    Canvas canvas(242, 197);
    canvas.SetFont({"Arial", 18, Rgb(0, 0, 255), true});
    const std::string text = "4500";
    for (auto _ : state) {
        canvas.TextOut(100, 100, text);
    }
}

BENCHMARK(Face<TGauge_225>);
BENCHMARK(Face<TGauge_Temperature>);
BENCHMARK(Face<TGauge_HorBar>);
BENCHMARK(Face<TGauge_Fuel>);
BENCHMARK(Value<TGauge_225>);
BENCHMARK(Value<TGauge_Temperature>);
BENCHMARK(Value<TGauge_VerBar>);
BENCHMARK(Value<TGauge_Fuel>);
BENCHMARK(Value<TGauge_Digital>);
BENCHMARK(UnchangedValue);
BENCHMARK(FloodFillMegapixel);
BENCHMARK(ArcRadius100);
BENCHMARK(TextOut18ptBold);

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
