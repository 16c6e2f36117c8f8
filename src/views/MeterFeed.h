#pragma once

#include "protocol/LiveTables.h"
#include "views/ItemTexts.h"

#include <string>

namespace vx30 {

// What the meter page's sixteen gauges show, without drawing: each gauge's
// value from the live tables with the SAE J1939 scaling of its item, and the
// tool tip of its image. Gauge numbers run 1..16 (Gauge01 .. Gauge16).

constexpr int MeterGaugeCount = 16;

// The item list row whose name is each gauge's tool tip: the row of the very
// item the gauge shows. Entry n - 1 belongs to gauge n.
inline constexpr int MeterGaugeHintRows[MeterGaugeCount] = {41, 19, 26, 30, 12, 11, 14, 6,
                                                            5,  38, 45, 4,  43, 44, 8,  66};

// The tool tip of the message box and of the page's background picture,
// the same in every language.
inline constexpr const char* AdtcMessageHint = "ADTC Message";

// The values of all sixteen gauges, values[n - 1] for gauge n: the raw entry
// (whatever it holds, valid or not, "not available" patterns included) times
// its factor or minus its offset, worked in double and handed over as float.
// Gauge 16 shows EstimatedRange as stored.
void MeterGaugeValues(const LiveTables& tables, double EstimatedRange,
                      float (&values)[MeterGaugeCount]);

// The tool tip of gauge n's image: the name cell of its item row (empty when
// the language file gave no name). Empty for a number outside 1..16.
std::string MeterGaugeHint(const ItemTextGrid& itemTexts, int gaugeNumber);

} // namespace vx30
