#pragma once

#include "tool/JsonText.h"
#include "views/MeterFeed.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vx30::gateway {

// The state topic Home Assistant's sensors of one controller read: the
// sixteen meter values by their keys, {"engine_speed":1502.4,..}, a value
// as the item list writes it (null while there is none).
//
// The values topic carries every poll cycle (500 ms), and Home Assistant's
// recorder keeps a row for every change of a sensor's state: most values
// wander in their last digit, so it filled with hundreds of thousands of
// rows a day per controller. Here a value goes out when it has moved from
// what was sent by at least its display step (one unit of the meter
// page's last digit) and its deadband (MeterSensors), or after the
// interval, whichever comes first; the interval also brings every value to
// what it is now.
class HomeAssistantStates {
public:
    explicit HomeAssistantStates(int64_t intervalMs) : intervalMs_(intervalMs) {}

    // A poll cycle's values payload (MonitorValuesJson) at nowMs: whether
    // the state is to be published now. Payload() then says what.
    bool Take(const tool::JsonDocument& values, int64_t nowMs);

    std::string Payload() const;

    // Nothing sent yet (a reconnect): the next cycle goes out.
    void Forget() { sentAtMs_.reset(); }

private:
    struct Sent {
        std::optional<double> Number;
        tool::JsonDocument Written; // the number as the item list wrote it, or null
    };
    int64_t intervalMs_;
    std::optional<int64_t> sentAtMs_; // when every value was last sent
    std::array<Sent, MeterGaugeCount> sent_{};
};

} // namespace vx30::gateway
