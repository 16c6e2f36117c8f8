// What a service report costs once the controller has been read: gathering
// it from the state (meter page and four curves drawn) and writing its PDF,
// in English and in Traditional Chinese, with five codes, ten events and
// an eight-hour recorded day.
#include "history/RecordSample.h"
#include "link/LinkStates.h"
#include "platform/CanvasFonts.h"
#include "platform/IniFile.h"
#include "report/ReportPdf.h"
#include "report/ServiceReport.h"
#include "session/ProgramState.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vx30 {
namespace {

class TenEvents final : public ReportEventSource {
public:
    // Newest first, as a store hands them.
    bool EventsOfLastDays(const std::string&, const LocalDateTime&, int, size_t,
                          std::vector<ReportEvent>& events, std::string&) const override {
        for (int i = 9; i >= 0; --i) {
            ReportEvent event;
            event.Time = {2024, 6, 6 + i / 2, 8 + i, 0, 0};
            event.Kind = static_cast<ReportEventKind>(i % 6);
            event.Spn = 110;
            event.Fmi = static_cast<uint8_t>(i);
            events.push_back(event);
        }
        return true;
    }
};

struct ReportFixture {
    explicit ReportFixture(uint8_t language) {
        content = IniFile(VX30_LANGUAGE_FILE).ReadContentOrEmpty();
        state->LanguageIndex = language;
        SetupItemGrid(state->ItemTexts);
        for (int row = 1; row < ItemGridRows; ++row) {
            state->ItemTexts.Cells[row][ItemNameColumn] =
                LanguageTextIn(content, language, "ItemListSPNName" + std::to_string(row), "");
        }
        state->CommunicationState = LinkState::Polling;
        state->Identity = {"2.10", "VX3024060017", "0"};
        state->ParameterList[21] = {1, 5};
        state->ParameterList[22] = {1, 5};
        const uint32_t spns[] = {110, 100, 190, 96, 168};
        for (int i = 0; i < 5; ++i) {
            state->AdtcList[i] = {1, {0x04, static_cast<uint8_t>(i), 1, spns[i], 24000}};
        }
        LiveTables tables;
        for (int32_t second = 8 * 3600; second < 16 * 3600; ++second) {
            tables.J1939WordItems[15].value =
                static_cast<uint16_t>(12000 + 400 * std::sin(second / 600.0));
            tables.J1939ByteItems[17].value = static_cast<uint8_t>(120 + second % 7);
            RecordSample(*day, tables, second);
        }
        inputs.LanguageContent = content;
        inputs.Now = {2024, 6, 12, 16, 0, 0};
        inputs.Day = day.get();
        inputs.DayDate = inputs.Now;
        inputs.Events = &events;
        inputs.Notes = "Replaced the oil filter; coolant level checked.";
    }
    std::string content;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<CurveRecord> day = std::make_unique<CurveRecord>();
    TenEvents events;
    ReportInputs inputs;
};

void GatherReport(benchmark::State& bench) {
    ReportFixture f(static_cast<uint8_t>(bench.range(0)));
    for (auto _ : bench) {
        const ServiceReport report = BuildServiceReport(*f.state, f.inputs);
        benchmark::DoNotOptimize(report.MeterPage.constBits());
    }
}

void WritePdf(benchmark::State& bench) {
    ReportFixture f(static_cast<uint8_t>(bench.range(0)));
    const ServiceReport report = BuildServiceReport(*f.state, f.inputs);
    std::string error;
    for (auto _ : bench) {
        const QByteArray pdf = ServiceReportPdf(report, error);
        benchmark::DoNotOptimize(pdf.constData());
        bench.counters["bytes"] = static_cast<double>(pdf.size());
    }
}

void WholeReport(benchmark::State& bench) {
    ReportFixture f(static_cast<uint8_t>(bench.range(0)));
    std::string error;
    for (auto _ : bench) {
        const QByteArray pdf = ServiceReportPdf(BuildServiceReport(*f.state, f.inputs), error);
        benchmark::DoNotOptimize(pdf.constData());
    }
}

BENCHMARK(GatherReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
