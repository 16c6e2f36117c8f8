#include "gateway/HomeAssistantStates.h"

#include "gateway/HomeAssistantDiscovery.h"

#include <algorithm>
#include <cmath>

namespace vx30::gateway {

using namespace tool;

namespace {

// At least the meter's last digit, and no less than the sensor's deadband.
double StateStep(int gauge) {
    return std::max(std::pow(10.0, -MeterGaugeDecimals(gauge)), MeterSensors[gauge - 1].Deadband);
}

// A row's value text as a number; none for "" or a text (a state word).
std::optional<double> NumberOf(const JsonDocument& written) {
    if (!written.is_number()) {
        return std::nullopt;
    }
    return written.get<double>();
}

} // namespace

bool HomeAssistantStates::Take(const JsonDocument& values, int64_t nowMs) {
    const auto items = values.find("items");
    if (items == values.end() || !items->is_array()) {
        return false;
    }
    std::array<Sent, MeterGaugeCount> now{};
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        const size_t row = static_cast<size_t>(MeterGaugeHintRows[gauge - 1]);
        if (row > items->size() || !items->at(row - 1).is_object()) {
            continue;
        }
        Sent& value = now[static_cast<size_t>(gauge - 1)];
        value.Written = JsonNumberAsWritten(items->at(row - 1).value("value", std::string()));
        value.Number = NumberOf(value.Written);
    }
    if (!sentAtMs_ || nowMs - *sentAtMs_ >= intervalMs_) {
        sent_ = now;
        sentAtMs_ = nowMs;
        return true;
    }
    bool moved = false;
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        Sent& sent = sent_[static_cast<size_t>(gauge - 1)];
        const Sent& value = now[static_cast<size_t>(gauge - 1)];
        // A hair under the step: 13.6 - 13.5 is not quite 0.1 in binary.
        const bool changed = sent.Number.has_value() != value.Number.has_value() ||
                             (value.Number && std::fabs(*value.Number - *sent.Number) >=
                                                  StateStep(gauge) * (1 - 1e-9));
        if (changed) {
            sent = value;
            moved = true;
        }
    }
    return moved;
}

std::string HomeAssistantStates::Payload() const {
    JsonDocument state = JsonDocument::object();
    for (int gauge = 1; gauge <= MeterGaugeCount; ++gauge) {
        state[MeterSensors[gauge - 1].Key] = sent_[static_cast<size_t>(gauge - 1)].Written;
    }
    return JsonText(state);
}

} // namespace vx30::gateway
