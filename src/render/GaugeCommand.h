#pragma once

#include <QImage>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vx30 {

enum class GaugeKindOption {
    Dial270,
    Dial225,
    Dial120,
    Dial90,
    Temperature,
    HorBar,
    VerBar,
    Fuel,
    Digital
};

struct GaugeOptions {
    GaugeKindOption Kind = GaugeKindOption::Dial270;
    int Width = 0;
    int Height = 0;
    int16_t MinValue = 0;
    int16_t MaxValue = 100;
    int16_t Divisions = 10;
    int16_t MajorEvery = 2;
    int16_t Digits = 0;
    std::string UnitText;
    uint8_t Id = 1;
    std::optional<QRgb> BackColor; // the kind's own when not given
    float Value = 0.0f;
    std::string Output;
};

// Reads the gauge command's arguments (after the word "gauge"). Returns the
// error text, empty when the options are complete and valid. helpAsked is
// set when -h or --help is among them.
std::string ParseGaugeOptions(const std::vector<std::string>& arguments, GaugeOptions& options,
                              bool& helpAsked);

// The face of the gauge with the value set on it.
QImage RenderGauge(const GaugeOptions& options);

const char* GaugeCommandUsage();

// vx30-render gauge ...: returns the exit code.
int RunGaugeCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

} // namespace vx30
