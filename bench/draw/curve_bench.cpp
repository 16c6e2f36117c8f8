// What the curve page costs: while live, DrawCurve runs every second over the
// whole window (an overdraw, no erase); DrawAxes and ClearPlot run only when
// the item, window or position changes.
#include "draw/CanvasGraphSurface.h"
#include "draw/CurveDrawing.h"
#include "history/CurveGraph.h"
#include "history/CurveRecord.h"
#include "platform/CanvasFonts.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace vx30 {
namespace {

constexpr int TenMinutes = 0;
constexpr int EightHours = 6;

// Every second of the day recorded. Smooth: an engine speed wandering around
// 1500 rpm, so neighbouring points are a few pixels apart. Jagged: each
// second at the other end of the scale from the one before, so every
// segment is a line across the whole plot (the most pixels a redraw can set).
enum class Shape { Smooth, Jagged };

std::unique_ptr<CurveRecord> FullRecord(Shape shape) {
    auto record = std::make_unique<CurveRecord>();
    for (int32_t s = 0; s < SecondsPerDay; ++s) {
        record->Presence[s] = 1;
        double rpm = 0.0;
        if (shape == Shape::Smooth) {
            rpm = 1500.0 + 200.0 * std::sin(s / 300.0) + 20.0 * std::sin(s * 1.7);
        } else {
            rpm = (s % 2 == 0) ? 0.0 : 8999.0;
        }
        SetWordChannelValue(*record, 0, s, static_cast<uint16_t>(rpm / 0.125));
    }
    return record;
}

struct Page {
    Canvas Image = MakeCurveImage();
    CurveGraph Graph;
    int32_t FirstMinute = 0;

    explicit Page(int windowIndex) {
        SetupGraph(Graph, 1, windowIndex, CanvasGraphSurface(Image));
        // The 8-hour window ending the day, the 10-minute one in mid-morning.
        FirstMinute = windowIndex == EightHours ? 960 : 600;
        DrawAxes(Graph, Image, FirstMinute);
    }
};

void DrawCurveRedraw(benchmark::State& state) {
    Page page(static_cast<int>(state.range(0)));
    const auto record = FullRecord(static_cast<Shape>(state.range(1)));
    for (auto _ : state) {
        DrawCurve(page.Graph, page.Image, page.FirstMinute, *record);
        benchmark::DoNotOptimize(page.Image.Image().constBits());
    }
}
BENCHMARK(DrawCurveRedraw)
    ->ArgNames({"window", "jagged"})
    ->Args({EightHours, 0})
    ->Args({EightHours, 1})
    ->Args({TenMinutes, 0})
    ->Args({TenMinutes, 1})
    ->Unit(benchmark::kMicrosecond);

// A change of window or position: axes and labels, then the curve.
void AxesAndCurve(benchmark::State& state) {
    Page page(static_cast<int>(state.range(0)));
    const auto record = FullRecord(Shape::Smooth);
    for (auto _ : state) {
        DrawAxes(page.Graph, page.Image, page.FirstMinute);
        DrawCurve(page.Graph, page.Image, page.FirstMinute, *record);
    }
}
BENCHMARK(AxesAndCurve)->Arg(EightHours)->Arg(TenMinutes)->Unit(benchmark::kMicrosecond);

void ClearPlotOnly(benchmark::State& state) {
    Page page(EightHours);
    for (auto _ : state) {
        ClearPlot(page.Graph, page.Image);
    }
}
BENCHMARK(ClearPlotOnly)->Unit(benchmark::kMicrosecond);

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
