#pragma once

#include "platform/Random.h"
#include "history/CurveViewState.h"
#include "link/ProgramState.h"
#include "platform/Clock.h"

namespace vx30 {

// What a demo tick changed besides the item tables. Every tick rewrites all
// three J1939 item tables and EstimatedRange, so after every tick the caller
// runs DecodeByteItems, DecodeWordItems and DecodeDWordItems and then
// refreshes the visible page: the meter page (with its trouble-code box), the
// curve page's value label (UpdateCurveValueLabel) or the ADTC page's follow
// rule.
struct DemoTickReport {
    bool TroubleCodeMade = false; // a new AdtcList entry (and parameters 22, 23)
    bool Sampled = false;         // the live record got this second
    CurveRedraw Redraw;           // for the curve page
};

// The demo timer's tick (Timer4, once a second): the wave moves one step,
// the item tables take their made-up values, the totals count up, trouble
// codes come at fixed points of the wave, and the live record gets the
// second without any day file. When demo mode is off already, the tick stops
// the timer and still runs to its end.
DemoTickReport Timer4Timer(ProgramState& state, const Clock& clock, RandomSource& random);

} // namespace vx30
