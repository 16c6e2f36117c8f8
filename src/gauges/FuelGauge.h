#pragma once

#include "gauges/DialGaugeRecord.h"
#include "gauges/GaugeIcons.h"

namespace vx30 {

class Canvas;

// An arc band across the top between "E" and "F", filled in blue up to the
// value, with a needle. Same fields as the dials; Divisions and MajorEvery
// are kept but not drawn.
using TGauge_Fuel = DialGaugeRecord<DialKind::Fuel>;

void InitGauge(TGauge_Fuel& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);
bool DrawGaugeFace(TGauge_Fuel& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool SetGaugeValue(TGauge_Fuel& gauge, float value);

} // namespace vx30
