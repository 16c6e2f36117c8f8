#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace vx30 {

class Canvas;

// The shared 24 x 24 pictures (ImageList24x24), index by index. The gauges
// take it as a pointer; null or too short means no icon is drawn.
using GaugeImageList = std::vector<QImage>;

// Gauge numbers run 1..16: 0 is taken as 1, anything above 16 as 16.
uint8_t ClampGaugeId(uint8_t id);

// The item icon of a gauge number (after clamping).
int32_t GaugeIconIndex(uint8_t id);

// Draws picture `index` of the list at (x, y) when the list has it.
void DrawImageListPicture(Canvas& image, const GaugeImageList* imageList, int32_t index, int x,
                          int y);

} // namespace vx30
