#include "web/MetricsText.h"

#include "web/Utf8Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace vx30::web {

const MeterMetric MeterMetrics[MeterCount] = {
    {"vx30_engine_speed_hertz", "Engine speed in revolutions per second.", "RPM", 1.0 / 60},
    {"vx30_coolant_temperature_celsius", "Engine coolant temperature.", "℃", 1},
    {"vx30_keyswitch_battery_volts", "Keyswitch battery potential.", "Vdc", 1},
    {"vx30_battery_volts", "Battery potential.", "Vdc", 1},
    {"vx30_boost_pressure_pascals", "Intake manifold (boost) pressure.", "kPa", 1000},
    {"vx30_oil_pressure_pascals", "Engine oil pressure.", "kPa", 1000},
    {"vx30_intake_manifold_temperature_celsius", "Intake manifold temperature.", "℃", 1},
    {"vx30_engine_load_ratio", "Engine load at the current speed, 0 to 1.25.", "%", 0.01},
    {"vx30_accelerator_pedal_ratio", "Accelerator pedal position, 0 to 1.", "%", 0.01},
    {"vx30_fuel_rate_cubic_meters_per_second", "Engine fuel rate.", "L/H", 1.0 / 3.6e6},
    {"vx30_engine_operation_seconds", "Engine total hours of operation, in seconds.", "Hours",
     3600},
    {"vx30_vehicle_speed_meters_per_second", "Wheel-based vehicle speed.", "KM/H", 1 / 3.6},
    {"vx30_trip_distance_meters", "Trip distance.", "KM", 1000},
    {"vx30_total_distance_meters", "Total vehicle distance.", "KM", 1000},
    {"vx30_fuel_level_ratio", "Fuel level, 0 to 1.", "%", 0.01},
    {"vx30_estimated_range_meters", "Estimated range on the fuel in the tank.", "KM", 1000},
};

std::string EscapeLabelValue(std::string_view value) {
    const std::string valid = ValidUtf8(value);
    std::string out;
    out.reserve(valid.size());
    for (char c : valid) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

// A sample value as Go's strconv parses it: shortest round trip, NaN and
// infinities by name.
std::string SampleValue(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    char text[40];
    // Whole numbers (counters, most values) as such, without an exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    std::snprintf(text, sizeof text, "%.17g", value);
    // Fewer digits where they read back the same: 0.1 stays 0.1.
    for (int digits = 1; digits < 17; ++digits) {
        char shorter[40];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, value);
        if (std::strtod(shorter, nullptr) == value) {
            return shorter;
        }
    }
    return text;
}

std::string Labels(const ControllerState& state) {
    return "{controller=\"" + EscapeLabelValue(state.Name) + "\",barcode=\"" +
           EscapeLabelValue(state.Barcode) + "\",gateway=\"" + EscapeLabelValue(state.Gateway) +
           "\"}";
}

void Family(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

using Sample = std::function<bool(const ControllerState&, double&)>;

void PerController(std::string& out, const FleetModel::Snapshot& snapshot, const char* name,
                   const char* type, const char* help, const Sample& sample) {
    std::string lines;
    for (const auto& [key, state] : snapshot.Controllers) {
        double value = 0;
        if (sample(*state, value)) {
            lines += name;
            lines += Labels(*state);
            lines += ' ';
            lines += SampleValue(value);
            lines += '\n';
        }
    }
    if (!lines.empty()) {
        Family(out, name, type, help);
        out += lines;
    }
}

} // namespace

std::string MetricsText(const FleetModel::Snapshot& snapshot, std::string_view version) {
    std::string out;
    Family(out, "vx30_build_info", "gauge", "The program serving these metrics; always 1.");
    out += "vx30_build_info{version=\"" + EscapeLabelValue(version) + "\"} 1\n";

    PerController(out, snapshot, "vx30_link_up", "gauge",
                  "1 while the link to the controller polls and its gateway is online.",
                  [&](const ControllerState& s, double& v) {
                      v = s.LinkUp && GatewayOnline(snapshot, s) ? 1 : 0;
                      return true;
                  });
    PerController(out, snapshot, "vx30_active_trouble_codes", "gauge",
                  "Active trouble codes the controller holds.",
                  [](const ControllerState& s, double& v) {
                      v = static_cast<double>(s.Codes.size());
                      return true;
                  });
    PerController(out, snapshot, "vx30_last_cycle_timestamp_seconds", "gauge",
                  "When the last poll cycle ended, in seconds since 1970.",
                  [](const ControllerState& s, double& v) {
                      if (!s.LastCycleMs) {
                          return false;
                      }
                      v = static_cast<double>(*s.LastCycleMs) / 1000.0;
                      return true;
                  });
    for (int i = 0; i < MeterCount; ++i) {
        const MeterMetric& metric = MeterMetrics[i];
        PerController(out, snapshot, metric.Name, "gauge", metric.Help,
                      [&](const ControllerState& s, double& v) {
                          if (!s.Meters || !std::isfinite((*s.Meters)[i])) {
                              return false;
                          }
                          v = (*s.Meters)[i] * metric.Factor;
                          return true;
                      });
    }
    PerController(out, snapshot, "vx30_frames_sent_total", "counter",
                  "Request frames sent to the controller.",
                  [](const ControllerState& s, double& v) {
                      v = static_cast<double>(s.FramesSent);
                      return true;
                  });
    PerController(out, snapshot, "vx30_frames_answered_total", "counter",
                  "Request frames the controller answered.",
                  [](const ControllerState& s, double& v) {
                      v = static_cast<double>(s.FramesAnswered);
                      return true;
                  });
    PerController(out, snapshot, "vx30_frames_failed_total", "counter",
                  "Request frames that got no valid answer.",
                  [](const ControllerState& s, double& v) {
                      v = static_cast<double>(s.FramesFailed);
                      return true;
                  });
    if (!snapshot.Gateways.empty()) {
        Family(out, "vx30_gateway_up", "gauge", "1 while the gateway is online.");
        for (const auto& [id, gateway] : snapshot.Gateways) {
            out += "vx30_gateway_up{gateway=\"" + EscapeLabelValue(id) + "\"} " +
                   (gateway.Online ? "1" : "0") + "\n";
        }
    }
    return out;
}

} // namespace vx30::web
