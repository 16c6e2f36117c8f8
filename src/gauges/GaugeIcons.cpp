/*
 * Maps gauge numbers to icon indices through a fixed table, and draws pictures from the shared
 * image list, skipping any index the list lacks.
 */
#include "gauges/GaugeIcons.h"

#include "platform/Canvas.h"

namespace vx30 {

uint8_t ClampGaugeId(uint8_t id) {
    return id == 0 ? 1 : (id > 16 ? 16 : id);
}

int32_t GaugeIconIndex(uint8_t id) {
    static constexpr int32_t IconOfGauge[16] = {1,  18, 15, 8, 9, 10, 11, 12,
                                                13, 3,  14, 4, 6, 5,  7,  16};
    // Clamping here as well keeps the table index within 0..15 for any id.
    return IconOfGauge[ClampGaugeId(id) - 1];
}

void DrawImageListPicture(Canvas& image, const GaugeImageList* imageList, int32_t index, int x,
                          int y) {
    if (imageList == nullptr || index < 0 || index >= static_cast<int32_t>(imageList->size())) {
        return;
    }
    image.Draw(x, y, (*imageList)[index]);
}

} // namespace vx30
