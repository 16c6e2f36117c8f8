#pragma once

#include "web/FleetModel.h"
#include "web/FleetRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx30::web {

// The JSON the page and the API read. Text from a controller or a file goes
// in as a JSON string (bytes that are not UTF-8 become U+FFFD), so it can
// only ever be shown as text.

// The condition's stable name: link-down, red, amber, running.
const char* ConditionName(Condition condition);

// A fleet page card: what /api/controllers lists and the fleet stream sends.
//   {"name":..,"gateway":..,"gateway_online":true,"link_up":true,"link_reason":"",
//    "condition":"running","barcode":..,"last_cycle_ms":..,"meters":[16 numbers]|null,
//    "codes":2,"now_ms":..}
std::string CardJson(const ControllerState& state, bool gatewayOnline, int64_t nowMs);

// Everything of one controller: the card's fields and "firmware", "address",
// "items":[{"row","spn","value","unit"}], "trouble_codes":[{"no","spn","fmi",
// "occurrences","lamps":{"protect","amber","red","mil"},"engine_hours"}],
// "alert", "frames":{"sent","answered","failed"}.
std::string ControllerJson(const ControllerState& state, bool gatewayOnline, int64_t nowMs);

// The cards of the whole fleet, worst first: {"controllers":[..],"gateways":[..],"now_ms":..}.
std::string FleetJson(const FleetModel::Snapshot& snapshot, int64_t nowMs);

// {"id","time_ms","kind","barcode","spn","fmi","details","controller"}; spn and fmi
// only for a trouble code.
std::string EventJson(const std::string& controller, const FleetEvent& event);
// {"controller":..,"events":[..]} oldest first.
std::string EventListJson(const std::string& controller, const std::vector<FleetEvent>& events);

// {"id":..,"online":..}
std::string GatewayJson(const GatewayState& gateway);

// {"meters":[..],"curve_items":[..]}: the scales the page draws with.
std::string TablesJson(const FleetTables& tables);

// A day's curve, at most maxPoints points: runs of samples averaged into
// equal spans of the day so a whole day stays small.
// {"controller","item","day","step_seconds","points":[[second,value],..]}
std::string CurveJson(const std::string& controller, int item, const std::string& day,
                      const std::vector<CurvePoint>& points, size_t maxPoints);

// {"controller":..,"days":["20261216",..]}
std::string DaysJson(const std::string& controller, const std::vector<std::string>& days);

} // namespace vx30::web
