/*
 * Implements the gauge subcommand. It turns command line options into a GaugeOptions, draws one
 * gauge of the chosen kind on a canvas of the given size, and writes it as a PNG. Each reader
 * parses one option's value and either stores it or returns a message naming the accepted form;
 * ParseGaugeOptions runs them through the shared command line reader. RenderGauge picks the gauge
 * class from the kind, and every kind follows the same order: init, optional background override,
 * face, then value. The digital kind takes no range or divisions.
 */
#include "render/GaugeCommand.h"

#include "gauges/Gauges.h"
#include "platform/Canvas.h"
#include "render/RenderCommandLine.h"
#include "render/RenderOptionValues.h"
#include "render/RenderOutput.h"

#include <ostream>

namespace vx30 {

namespace {

// Pairs a --kind word with the gauge kind it selects.
struct KindName {
    const char* Name;
    GaugeKindOption Kind;
};

// The words accepted by --kind. ReadKind's error text lists them too, so the two lists must be
// kept in step.
constexpr KindName KindNames[] = {
    {"270", GaugeKindOption::Dial270},
    {"225", GaugeKindOption::Dial225},
    {"120", GaugeKindOption::Dial120},
    {"90", GaugeKindOption::Dial90},
    {"temperature", GaugeKindOption::Temperature},
    {"horbar", GaugeKindOption::HorBar},
    {"verbar", GaugeKindOption::VerBar},
    {"fuel", GaugeKindOption::Fuel},
    {"digital", GaugeKindOption::Digital},
};

// Upper bound for each side given to --size, which keeps the canvas at most 4096 x 4096 pixels.
constexpr long MaxSide = 4096;

// The option readers: each takes one value into the options, or says why
// not.

std::string ReadKind(const std::string& value, GaugeOptions& options) {
    // The match is exact and case-sensitive, so "Fuel" or " 270" is refused and the message lists
    // the valid words.
    for (const KindName& k : KindNames) {
        if (value == k.Name) {
            options.Kind = k.Kind;
            return {};
        }
    }
    return "unknown gauge kind '" + value +
           "' (expected 270, 225, 120, 90, temperature, horbar, verbar, fuel or digital)";
}

std::string ReadSize(const std::string& value, GaugeOptions& options) {
    // For example, "800x600" gives Width 800 and Height 600. "0x600", or any side over MaxSide,
    // fails.
    const auto size = ParseNumberPair(value, 'x', 1, MaxSide);
    if (!size) {
        return "--size wants WxH with whole numbers from 1 to " + std::to_string(MaxSide) +
               ", not '" + value + "'";
    }
    options.Width = static_cast<int>(size->first);
    options.Height = static_cast<int>(size->second);
    return {};
}

std::string ReadRange(const std::string& value, GaugeOptions& options) {
    // The bounds are those of int16_t, so the casts below cannot change the values.
    const auto range = ParseNumberPair(value, ':', INT16_MIN, INT16_MAX);
    // Equal bounds are refused too. "0:0" fails, while "-40:120" gives MinValue -40 and MaxValue
    // 120.
    if (!range || range->first >= range->second) {
        return "--range wants MIN:MAX with whole numbers from -32768 to 32767 and MIN below MAX, "
               "not '" +
               value + "'";
    }
    options.MinValue = static_cast<int16_t>(range->first);
    options.MaxValue = static_cast<int16_t>(range->second);
    return {};
}

std::string ReadDivisions(const std::string& value, GaugeOptions& options) {
    // Both parts must be at least 1. The default, 10:2, means 10 divisions with a major mark every
    // 2.
    const auto divisions = ParseNumberPair(value, ':', 1, INT16_MAX);
    if (!divisions) {
        return "--divisions wants N:EVERY with whole numbers from 1 to 32767, not '" + value + "'";
    }
    options.Divisions = static_cast<int16_t>(divisions->first);
    options.MajorEvery = static_cast<int16_t>(divisions->second);
    return {};
}

std::string ReadDigits(const std::string& value, GaugeOptions& options) {
    // Negative counts from -15 up are accepted as well as positive ones up to 15, and are passed
    // to the gauge unchanged.
    const auto digits = ParseWholeNumber(value, -15, 15);
    if (!digits) {
        return "--digits wants a whole number from -15 to 15, not '" + value + "'";
    }
    options.Digits = static_cast<int16_t>(*digits);
    return {};
}

std::string ReadUnit(const std::string& value, GaugeOptions& options) {
    // Any text is taken, including an empty one, which leaves the gauge without a unit as by
    // default.
    options.UnitText = value;
    return {};
}

std::string ReadId(const std::string& value, GaugeOptions& options) {
    // The id is range-checked to fit the uint8_t field before the cast.
    const auto id = ParseWholeNumber(value, 0, 255);
    if (!id) {
        return "--id wants a whole number from 0 to 255, not '" + value + "'";
    }
    options.Id = static_cast<uint8_t>(*id);
    return {};
}

std::string ReadBack(const std::string& value, GaugeOptions& options) {
    // BackColor is set only when given, so otherwise the optional stays empty and the kind keeps
    // its own background.
    const auto colour = ParseColour(value);
    if (!colour) {
        return "--back wants R,G,B with each from 0 to 255, not '" + value + "'";
    }
    options.BackColor = *colour;
    return {};
}

std::string ReadValue(const std::string& value, GaugeOptions& options) {
    // Only finite numbers are taken; infinities and NaN are refused before they reach
    // SetGaugeValue.
    const auto number = ParseFiniteFloat(value);
    if (!number) {
        return "--value wants a finite number, not '" + value + "'";
    }
    options.Value = *number;
    return {};
}

// Draws a ranged gauge kind: init, optional background, face, value.
template <class Gauge> void DrawRanged(Gauge& gauge, Canvas& canvas, const GaugeOptions& o) {
    // This order is shared by all eight ranged kinds. The background is overridden before
    // DrawGaugeFace, so the face is drawn with the chosen colour.
    InitGauge(gauge, canvas, o.Id, o.MinValue, o.MaxValue, o.Divisions, o.MajorEvery, o.Digits,
              o.UnitText);
    if (o.BackColor) {
        gauge.BackColor = *o.BackColor;
    }
    DrawGaugeFace(gauge);
    // The value is set after the face is drawn, matching the usage text.
    SetGaugeValue(gauge, o.Value);
}

} // namespace

const char* GaugeCommandUsage() {
    return "usage: vx30-render gauge --kind 270|225|120|90|temperature|horbar|verbar|fuel|digital\n"
           "                        --size WxH --value V -o out.png\n"
           "                        [--range MIN:MAX] [--divisions N:EVERY] [--digits D]\n"
           "                        [--unit TEXT] [--id N] [--back R,G,B]\n"
           "Draws the gauge's face, then sets the value on it, and writes a PNG.\n"
           "Defaults: --range 0:100 --divisions 10:2 --digits 0 --id 1, no unit,\n"
           "the kind's own background. --range and --divisions do not apply to digital.\n";
}

std::string ParseGaugeOptions(const std::vector<std::string>& arguments, GaugeOptions& options,
                              bool& helpAsked) {
    // Built once on first use. --kind, --size, --value and the output are required, and the rest
    // keep the GaugeOptions defaults.
    static const std::vector<OptionReader<GaugeOptions>> readers = {
        {{"--kind", false}, true, ReadKind},      {{"--size", false}, true, ReadSize},
        {{"--value", false}, true, ReadValue},    OutputOption<GaugeOptions>(),
        {{"--range", false}, false, ReadRange},   {{"--divisions", false}, false, ReadDivisions},
        {{"--digits", false}, false, ReadDigits}, {{"--unit", false}, false, ReadUnit},
        {{"--id", false}, false, ReadId},         {{"--back", false}, false, ReadBack},
    };
    return ReadCommandLine(arguments, readers, options, helpAsked);
}

QImage RenderGauge(const GaugeOptions& o) {
    // After a successful parse, Width and Height are between 1 and MaxSide, because --size is
    // required.
    Canvas canvas(o.Width, o.Height);
    // Each case builds its own gauge object in a block scope. The gauge only lives while it draws
    // on the shared canvas.
    switch (o.Kind) {
    case GaugeKindOption::Dial270: {
        TGauge_270 gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::Dial225: {
        TGauge_225 gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::Dial120: {
        TGauge_120 gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::Dial90: {
        TGauge_90 gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::Temperature: {
        TGauge_Temperature gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::HorBar: {
        TGauge_HorBar gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::VerBar: {
        TGauge_VerBar gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::Fuel: {
        TGauge_Fuel gauge;
        DrawRanged(gauge, canvas, o);
        break;
    }
    case GaugeKindOption::Digital: {
        TGauge_Digital gauge;
        // The digital InitGauge takes only id, digits and unit. --range and --divisions are still
        // parsed but have no effect here.
        InitGauge(gauge, canvas, o.Id, o.Digits, o.UnitText);
        if (o.BackColor) {
            gauge.BackColor = *o.BackColor;
        }
        DrawGaugeFace(gauge);
        SetGaugeValue(gauge, o.Value);
        break;
    }
    }
    // The image is taken from the canvas after the gauge has drawn on it.
    return canvas.Image();
}

int RunGaugeCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    GaugeOptions options;
    bool helpAsked = false;
    const std::string error = ParseGaugeOptions(arguments, options, helpAsked);
    // When EndAfterOptions returns a code, the command stops with it before anything is drawn.
    if (const std::optional<int> exit =
            EndAfterOptions("gauge", error, helpAsked, GaugeCommandUsage(), out, err)) {
        return *exit;
    }
    // The exit code comes from writing the PNG to the output path.
    return WriteCommandPng("gauge", RenderGauge(options), options.Output, err);
}

} // namespace vx30
