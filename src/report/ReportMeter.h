#pragma once

#include <QImage>

namespace vx30 {

struct ProgramState;

// The meter page as the program draws it for this state: every gauge set
// up, reset and fed once from the live tables, the trouble code box
// alerting when the controller signals a new code; composed into one
// MeterPageWidth x MeterPageHeight picture.
QImage DrawMeterPageOf(const ProgramState& state);

} // namespace vx30
