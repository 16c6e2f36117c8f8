#include "report/ReportMeter.h"

#include "draw/ImageLists.h"
#include "draw/MeterPage.h"

namespace vx30 {

QImage DrawMeterPageOf(const ProgramState& state) {
    const GaugeImageList& images = ImageList24x24();
    MeterPage page;
    SetupMeterPage(page, &images);
    ResetMeterPage(page);
    RefreshMeterPage(page, state, &images);
    return ComposeMeterPage(page);
}

} // namespace vx30
