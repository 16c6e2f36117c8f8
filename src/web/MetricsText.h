#pragma once

#include "web/FleetModel.h"

#include <string>
#include <string_view>

namespace vx30::web {

// One meter as a Prometheus metric: its name in base units and the factor
// from the meter page's unit to that base unit.
struct MeterMetric {
    const char* Name;
    const char* Help;
    const char* PageUnit; // the unit the meter page shows, which Factor converts from
    double Factor;
};

// Entry n - 1 for meter n, in the meter page's order.
extern const MeterMetric MeterMetrics[MeterCount];

// A label value in the text exposition format: backslash, double quote and
// line feed escaped; bytes that are not UTF-8 become U+FFFD.
std::string EscapeLabelValue(std::string_view value);

// The fleet in the Prometheus text exposition format (version 0.0.4):
// vx30_build_info, every meter in base units, vx30_link_up,
// vx30_active_trouble_codes, vx30_last_cycle_timestamp_seconds, the frame
// counters and vx30_gateway_up, labelled controller, barcode and gateway.
std::string MetricsText(const FleetModel::Snapshot& snapshot, std::string_view version);

} // namespace vx30::web
