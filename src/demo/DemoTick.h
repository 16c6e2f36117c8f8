#pragma once

#include "demo/DemoFields.h"
#include "history/CurveViewState.h"
#include "history/RecorderFields.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "protocol/LiveTables.h"

#include <cstdint>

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

// What the demo writes besides its own fields.
struct DemoTarget {
    LiveTables& Tables;
    RecorderFields& Recorder;
    double& EstimatedRange;
    int32_t FuelTank; // litres, the settings window's
};

// The demo timer's tick (once a second): the wave moves one step,
// the item tables take their made-up values, the totals count up, trouble
// codes come at fixed points of the wave, and the live record gets the
// second without any day file. When demo mode is off already, the tick stops
// the timer and still runs to its end.
DemoTickReport DemoTick(DemoFields& demo, const DemoTarget& target, const Clock& clock,
                        RandomSource& random);

} // namespace vx30
