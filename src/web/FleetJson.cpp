#include "web/FleetJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

namespace vx30::web {

namespace {

using nlohmann::json;

// Whatever bytes a controller sent: what is not UTF-8 is replaced, so a
// document is always written.
std::string Dump(const json& document) {
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Number(double value) {
    // JSON has no infinity or NaN; the page shows a dash for null.
    return std::isfinite(value) ? json(value) : json(nullptr);
}

json CardObject(const ControllerState& state, bool gatewayOnline, int64_t nowMs) {
    json card;
    card["name"] = state.Name;
    card["gateway"] = state.Gateway;
    card["gateway_online"] = gatewayOnline;
    card["link_up"] = state.LinkUp;
    card["link_reason"] = state.LinkReason;
    card["condition"] = ConditionName(WorstCondition(state, gatewayOnline));
    card["barcode"] = state.Barcode;
    card["last_cycle_ms"] = state.LastCycleMs ? json(*state.LastCycleMs) : json(nullptr);
    if (state.Meters) {
        json meters = json::array();
        for (double value : *state.Meters) {
            meters.push_back(Number(value));
        }
        card["meters"] = std::move(meters);
    } else {
        card["meters"] = nullptr;
    }
    card["codes"] = state.Codes.size();
    card["now_ms"] = nowMs;
    return card;
}

json EventObject(const std::string& controller, const FleetEvent& event) {
    json object;
    object["controller"] = controller;
    object["id"] = event.Id;
    object["time_ms"] = event.TimeMs;
    object["kind"] = event.Kind;
    object["barcode"] = event.Barcode;
    if (event.Spn) {
        object["spn"] = *event.Spn;
    }
    if (event.Fmi) {
        object["fmi"] = *event.Fmi;
    }
    object["details"] = event.Details;
    return object;
}

} // namespace

const char* ConditionName(Condition condition) {
    switch (condition) {
    case Condition::LinkDown:
        return "link-down";
    case Condition::RedLamp:
        return "red";
    case Condition::AmberLamp:
        return "amber";
    case Condition::Running:
        return "running";
    }
    return "link-down";
}

std::string CardJson(const ControllerState& state, bool gatewayOnline, int64_t nowMs) {
    return Dump(CardObject(state, gatewayOnline, nowMs));
}

std::string ControllerJson(const ControllerState& state, bool gatewayOnline, int64_t nowMs) {
    json object = CardObject(state, gatewayOnline, nowMs);
    object["firmware"] = state.Firmware;
    object["address"] = state.Address;
    json items = json::array();
    for (const ItemRow& row : state.Items) {
        items.push_back(
            {{"row", row.Row}, {"spn", row.Spn}, {"value", row.Value}, {"unit", row.Unit}});
    }
    object["items"] = std::move(items);
    json codes = json::array();
    for (const TroubleCode& code : state.Codes) {
        codes.push_back({{"no", code.Number},
                         {"spn", code.Spn},
                         {"fmi", code.Fmi},
                         {"occurrences", code.Occurrences},
                         {"lamps",
                          {{"protect", code.Protect},
                           {"amber", code.Amber},
                           {"red", code.Red},
                           {"mil", code.Malfunction}}},
                         {"engine_hours", Number(code.EngineHours)}});
    }
    object["trouble_codes"] = std::move(codes);
    object["alert"] = state.Alert;
    object["frames"] = {{"sent", state.FramesSent},
                        {"answered", state.FramesAnswered},
                        {"failed", state.FramesFailed}};
    return Dump(object);
}

std::string FleetJson(const FleetModel::Snapshot& snapshot, int64_t nowMs) {
    json cards = json::array();
    for (const auto& state : WorstFirst(snapshot)) {
        cards.push_back(CardObject(*state, GatewayOnline(snapshot, *state), nowMs));
    }
    json gateways = json::array();
    for (const auto& [id, gateway] : snapshot.Gateways) {
        gateways.push_back({{"id", gateway.Id}, {"online", gateway.Online}});
    }
    return Dump(
        {{"controllers", std::move(cards)}, {"gateways", std::move(gateways)}, {"now_ms", nowMs}});
}

std::string EventJson(const std::string& controller, const FleetEvent& event) {
    return Dump(EventObject(controller, event));
}

std::string EventListJson(const std::string& controller, const std::vector<FleetEvent>& events) {
    json list = json::array();
    for (const FleetEvent& event : events) {
        list.push_back(EventObject(controller, event));
    }
    return Dump({{"controller", controller}, {"events", std::move(list)}});
}

std::string GatewayJson(const GatewayState& gateway) {
    return Dump({{"id", gateway.Id}, {"online", gateway.Online}});
}

std::string TablesJson(const FleetTables& tables) {
    json meters = json::array();
    for (const MeterScale& m : tables.Meters) {
        meters.push_back({{"kind", m.Kind},
                          {"min", m.MinValue},
                          {"max", m.MaxValue},
                          {"divisions", m.Divisions},
                          {"major_every", m.MajorEvery},
                          {"digits", m.Digits},
                          {"unit", m.Unit},
                          {"background", m.Background},
                          {"start_angle", m.StartAngle},
                          {"end_angle", m.EndAngle},
                          {"row", m.ItemRow}});
    }
    json curves = json::array();
    for (const CurveItem& item : tables.CurveItems) {
        curves.push_back({{"item", item.Number}, {"row", item.ItemRow}, {"unit", item.Unit}});
    }
    return Dump({{"meters", std::move(meters)}, {"curve_items", std::move(curves)}});
}

std::string CurveJson(const std::string& controller, int item, const std::string& day,
                      const std::vector<CurvePoint>& points, size_t maxPoints) {
    constexpr int32_t SecondsPerDay = 86400;
    const int32_t buckets = static_cast<int32_t>(std::max<size_t>(1, maxPoints));
    const int32_t step = std::max<int32_t>(1, (SecondsPerDay + buckets - 1) / buckets);
    // Sum and count per span; a span without samples leaves a gap.
    std::map<int32_t, std::pair<double, int>> spans;
    for (const CurvePoint& point : points) {
        if (point.Second < 0 || point.Second >= SecondsPerDay || !std::isfinite(point.Value)) {
            continue;
        }
        auto& span = spans[point.Second / step];
        span.first += point.Value;
        span.second += 1;
    }
    json list = json::array();
    for (const auto& [span, sum] : spans) {
        list.push_back({span * step, sum.first / sum.second});
    }
    return Dump({{"controller", controller},
                 {"item", item},
                 {"day", day},
                 {"step_seconds", step},
                 {"points", std::move(list)}});
}

std::string DaysJson(const std::string& controller, const std::vector<std::string>& days) {
    return Dump({{"controller", controller}, {"days", days}});
}

} // namespace vx30::web
