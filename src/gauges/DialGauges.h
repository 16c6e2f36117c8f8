#pragma once

#include "gauges/DialGaugeRecord.h"
#include "gauges/GaugeIcons.h"

namespace vx30 {

class Canvas;

// Needle dials named after the sweep of their scale.
using TGauge_270 = DialGaugeRecord<DialKind::Sweep270>; // down-left over the top to down-right
using TGauge_225 = DialGaugeRecord<DialKind::Sweep225>; // down-left to 3 o'clock
using TGauge_120 = DialGaugeRecord<DialKind::Sweep120>; // an arc across the top
using TGauge_90 = DialGaugeRecord<DialKind::Sweep90>;   // 9 to 12 o'clock around the lower right

// Fills the record for drawing on `image`; draws nothing. Callers keep
// minValue < maxValue, divisions >= 1 and majorEvery >= 1.
void InitGauge(TGauge_270& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);
void InitGauge(TGauge_225& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);
void InitGauge(TGauge_120& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);
void InitGauge(TGauge_90& gauge, Canvas& image, uint8_t id, int16_t minValue, int16_t maxValue,
               int16_t divisions, int16_t majorEvery, int16_t digits, const std::string& unitText);

// Draws the face (border, icon, unit, scale, numbers, centre), keeps it in
// Face and repaints. The icon comes from imageList24x24 (none when null).
// False when InitGauge has not run.
bool DrawGaugeFace(TGauge_270& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool DrawGaugeFace(TGauge_225& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool DrawGaugeFace(TGauge_120& gauge, const GaugeImageList* imageList24x24 = nullptr);
bool DrawGaugeFace(TGauge_90& gauge, const GaugeImageList* imageList24x24 = nullptr);

// Redraws needle and read-out on the kept face when value differs from
// LastValue, then repaints. The needle stops at the scale's ends; the
// read-out shows the value itself. False when there is no face yet.
bool SetGaugeValue(TGauge_270& gauge, float value);
bool SetGaugeValue(TGauge_225& gauge, float value);
bool SetGaugeValue(TGauge_120& gauge, float value);
bool SetGaugeValue(TGauge_90& gauge, float value);

} // namespace vx30
