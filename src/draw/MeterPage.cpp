#include "draw/MeterPage.h"

#include "session/ProgramState.h"
#include "views/MeterGaugeTable.h"

#include <QPainter>

#include <tuple>
#include <utility>

namespace vx30 {

namespace {

template <size_t... Index>
std::array<Canvas, MeterGaugeCount> MakeGaugeImages(std::index_sequence<Index...>) {
    return {Canvas(MeterGaugePlaces[Index].Width, MeterGaugePlaces[Index].Height)...};
}

// The sixteen records in gauge order, for walking them with one generic
// function.
auto GaugesInOrder(MeterPage& p) {
    return std::tie(p.Gauge01, p.Gauge02, p.Gauge03, p.Gauge04, p.Gauge05, p.Gauge06, p.Gauge07,
                    p.Gauge08, p.Gauge09, p.Gauge10, p.Gauge11, p.Gauge12, p.Gauge13, p.Gauge14,
                    p.Gauge15, p.Gauge16);
}

template <class Gauges, class Visit, size_t... Index>
void VisitInOrder(Gauges gauges, Visit& visit, std::index_sequence<Index...>) {
    (visit(std::get<Index>(gauges), static_cast<int>(Index)), ...);
}

// Calls visit(gauge, index) for each gauge in turn, index 0 for Gauge01.
template <class Visit> void ForEachGauge(MeterPage& page, Visit visit) {
    VisitInOrder(GaugesInOrder(page), visit, std::make_index_sequence<MeterGaugeCount>());
}

void InitPageGauge(TGauge_Digital& gauge, Canvas& image, int index) {
    const MeterGaugeScale& s = MeterGaugeScales[index];
    InitGauge(gauge, image, static_cast<uint8_t>(index + 1), s.Digits, s.UnitText);
}

template <class Gauge> void InitPageGauge(Gauge& gauge, Canvas& image, int index) {
    const MeterGaugeScale& s = MeterGaugeScales[index];
    InitGauge(gauge, image, static_cast<uint8_t>(index + 1), s.MinValue, s.MaxValue, s.Divisions,
              s.MajorEvery, s.Digits, s.UnitText);
}

} // namespace

MeterPage::MeterPage()
    : GaugeImages(MakeGaugeImages(std::make_index_sequence<MeterGaugeCount>())),
      ADTCImage(AdtcImagePlace.Width, AdtcImagePlace.Height) {}

void SetupMeterPage(MeterPage& page, const GaugeImageList* imageList24x24) {
    ForEachGauge(page, [&](auto& gauge, int index) {
        InitPageGauge(gauge, page.GaugeImages[index], index);
        const uint32_t face = MeterGaugeScales[index].Background;
        gauge.BackColor = Rgb(face >> 16 & 0xFF, face >> 8 & 0xFF, face & 0xFF);
        DrawGaugeFace(gauge, imageList24x24);
    });
    InitAdtcMsgBox(page.AdtcMsgBox, page.ADTCImage);
    DrawAdtcMsgBox(page.AdtcMsgBox, false, page.AdtcStringInfo, imageList24x24);
    page.SetUp = true;
}

bool ResetMeterPage(MeterPage& page) {
    if (!page.SetUp) {
        return false;
    }
    ForEachGauge(page, [](auto& gauge, int) { SetGaugeValue(gauge, 0.0f); });
    return true;
}

MeterRefreshResult RefreshMeterPage(MeterPage& page, const ProgramState& state,
                                    const GaugeImageList* imageList24x24) {
    MeterRefreshResult result;
    if (!page.SetUp) {
        return result;
    }
    float values[MeterGaugeCount];
    MeterGaugeValues(state, state.EstimatedRange, values);
    ForEachGauge(page, [&](auto& gauge, int index) { SetGaugeValue(gauge, values[index]); });
    result.Drawn = true;
    result.Cursor = AdtcMsgBoxRefresh(page.AdtcMsgBox, page.AdtcStringInfo, page.AdtcBoxShown,
                                      state, state.ItemTexts, state.LanguageIndex, imageList24x24);
    return result;
}

QImage ComposeMeterPage(const MeterPage& page) {
    QImage composed(MeterPageWidth, MeterPageHeight, QImage::Format_RGB32);
    composed.fill(MeterPageBackground);
    QPainter painter(&composed);
    for (int i = 0; i < MeterGaugeCount; ++i) {
        painter.drawImage(MeterGaugePlaces[i].X, MeterGaugePlaces[i].Y,
                          page.GaugeImages[i].Image());
    }
    painter.drawImage(AdtcImagePlace.X, AdtcImagePlace.Y, page.ADTCImage.Image());
    return composed;
}

} // namespace vx30
